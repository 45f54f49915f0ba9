// outputMethodOf (see output_methods.h), shared by every system's table.
#include "audio/output_methods.h"

const OutputMethod& outputMethodOf(int outputType) {
  for (int i = 0; i < outputMethodCount; ++i)
    if (outputMethods[i].outputType == outputType) return outputMethods[i];
  return outputMethods[0];
}
