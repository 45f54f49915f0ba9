// The layer's own two programs, for draws that use no effect file: a flat
// colour (the veil, the loading bar, the wipe mask's cells, the readout's
// panels) and a texture times the colour (the readout's text). Both take the
// current matrices and vertexColor; built once per context, in the same
// dialect as the effects.
#pragma once

#include <string>

// Compiles and links both; 0, or 1 with the GLSL log on stderr and in
// gpuBuiltinProgramsFailure() (the layer links nothing of the show, so the
// caller writes that text into Core.log).
int gpuBuildBuiltinPrograms();
const std::string& gpuBuiltinProgramsFailure();
void gpuReleaseBuiltinPrograms();
// Makes the program current and uploads the current matrices.
void gpuUseFlatColorProgram();
void gpuUseTexturedProgram();  // samples texture unit 0 (GL_TEXTURE_2D)
