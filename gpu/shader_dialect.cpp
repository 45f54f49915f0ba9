// The dialects' preludes. Macros rather than rewriting the program text: the
// effect file's lines reach the compiler unchanged, so its log quotes them.
#include "gpu/shader_dialect.h"

#include "gpu/attributes.h"
#include "gpu/capabilities.h"

const char* const gpuModelViewName = "modelViewMatrix";
const char* const gpuProjectionName = "projectionMatrix";
const char* const gpuModelViewProjectionName = "modelViewProjectionMatrix";
const char* const gpuNormalMatrixName = "normalMatrix";

static int forcedDialect = -1;
bool gpuDesktopFixedInputs = true;

GpuShaderDialect gpuShaderDialect() {
  if (forcedDialect >= 0) return (GpuShaderDialect)forcedDialect;
  return gpuCapabilities.es ? GPU_GLSL_ES_300 : GPU_GLSL_120;
}

void gpuForceShaderDialect(int dialect) { forcedDialect = dialect == 0 || dialect == 1 ? dialect : -1; }

bool gpuLineNamesNextLine(GpuShaderDialect dialect, bool integers) {
  (void)integers;  // GLSL 1.30 numbers as 1.20 does
  return dialect == GPU_GLSL_ES_300;
}

static std::string declarations(GLenum stage, const char* attributeWord) {
  std::string text;
  if (stage == GL_VERTEX_SHADER) {
    static const char* const types[GPU_ATTRIBUTE_COUNT] = {"vec4", "vec3", "vec4", "vec4"};
    for (int i = 0; i < GPU_ATTRIBUTE_COUNT; i++)
      text += std::string(attributeWord) + " " + types[i] + " " + gpuAttributeNames[i] + ";\n";
  }
  text += std::string("uniform mat4 ") + gpuModelViewName + ";\n";
  text += std::string("uniform mat4 ") + gpuProjectionName + ";\n";
  text += std::string("uniform mat4 ") + gpuModelViewProjectionName + ";\n";
  text += std::string("uniform mat3 ") + gpuNormalMatrixName + ";\n";
  return text;
}

// The neutral names read as the fixed pipeline's own inputs, which callers
// that feed glVertexPointer-style arrays and GL's matrix stacks fill.
static std::string fixedInputs(GLenum stage) {
  std::string text;
  if (stage == GL_VERTEX_SHADER) {
    static const char* const builtins[GPU_ATTRIBUTE_COUNT] = {"gl_Vertex", "gl_Normal", "gl_MultiTexCoord0",
                                                              "gl_Color"};
    for (int i = 0; i < GPU_ATTRIBUTE_COUNT; i++)
      text += std::string("#define ") + gpuAttributeNames[i] + " " + builtins[i] + "\n";
  }
  text += std::string("#define ") + gpuModelViewName + " gl_ModelViewMatrix\n";
  text += std::string("#define ") + gpuProjectionName + " gl_ProjectionMatrix\n";
  text += std::string("#define ") + gpuModelViewProjectionName + " gl_ModelViewProjectionMatrix\n";
  text += std::string("#define ") + gpuNormalMatrixName + " gl_NormalMatrix\n";
  return text;
}

std::string gpuShaderPrelude(GpuShaderDialect dialect, GLenum stage, bool integers) {
  return gpuShaderPreludeWith(dialect, stage, integers, gpuDesktopFixedInputs);
}

std::string gpuShaderPreludeWith(GpuShaderDialect dialect, GLenum stage, bool integers, bool desktopFixedInputs) {
  const bool vertex = stage == GL_VERTEX_SHADER;
  if (dialect == GPU_GLSL_ES_300) {
    // highp in both stages: the desktop programs compute in full floats, and
    // uniforms both stages declare must agree in precision.
    std::string text = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    text += vertex ? "#define varying out\n" : "#define varying in\nout vec4 fragColor;\n";
    text += "#define texture2D texture\n#define textureCube texture\n";
    return text + declarations(stage, "in");
  }
  if (integers) {
    std::string text = "#version 130\n";
    text += vertex ? "#define varying out\n" : "#define varying in\n#define fragColor gl_FragColor\n";
    return text + (desktopFixedInputs ? fixedInputs(stage) : declarations(stage, "in"));
  }
  std::string text = "#version 120\n";
  if (!vertex) text += "#define fragColor gl_FragColor\n";
  return text + (desktopFixedInputs ? fixedInputs(stage) : declarations(stage, "attribute"));
}
