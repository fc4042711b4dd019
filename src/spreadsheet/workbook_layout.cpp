#include "spreadsheet/workbook_layout.h"
