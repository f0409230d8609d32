#pragma once
// The field itself is in editing/date_entry_field.h; what reads its text,
// parseFieldDate, is in dates/date_parser.h. This header stays only for
// app/add_command.cpp until that includes dates/date_parser.h.

#include "dates/date_parser.h"
