// The dialogs the main window opens: the four header dialogs, the receiver editor and chooser, the
// model chooser and the about box.
#pragma once

#include "dialogs/about_dialog.h"
#include "dialogs/elevation_book_dialog.h"
#include "dialogs/model_chooser_dialog.h"
#include "dialogs/receiver_dialogs.h"
#include "dialogs/rtk_record_dialogs.h"
#include "dialogs/survey_book_dialog.h"
