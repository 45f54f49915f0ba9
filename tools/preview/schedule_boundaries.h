// The times Page Up and Page Down jump between, read from the show's own
// schedule tables: the start and end of every timeline entry, overlay and
// headline, and the ends of their fades and transitions.
#pragma once
#include <vector>

#include "demo/show_schedule.h"

// Every boundary of the rows, unsorted, with repeats.
void addRowBoundaries(const ScheduleRow* rows, int count, std::vector<double>* times);
// The boundaries of the show's three tables.
std::vector<double> showBoundaries();
