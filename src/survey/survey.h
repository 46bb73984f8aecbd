// What the rest of the program calls of the survey data: the records and data sets, the header
// records, the readers of measurement and control-point files and the three project files.
#pragma once

#include "survey/cadastral_file.h"
#include "survey/control_point_file.h"
#include "survey/control_point_reader.h"
#include "survey/data_sets.h"
#include "survey/fixed_text.h"
#include "survey/header_records.h"
#include "survey/measurement_reader.h"
#include "survey/project_texts.h"
#include "survey/records.h"
#include "survey/status_file.h"
#include "survey/survey_status.h"
