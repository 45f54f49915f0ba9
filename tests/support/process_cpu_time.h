// The CPU time the whole process has used so far (every thread, the GL
// driver's included), in seconds: what a test reads to tell a waiting loop
// from a busy one, whatever else the machine runs meanwhile.
#pragma once

double processCpuSeconds();
