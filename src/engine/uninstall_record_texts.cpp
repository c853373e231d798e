// The one definition of each of uninst.ini's texts; data.ini's, which it includes, have their own file.
#include "package/data_ini_texts.h"
#include "platform/text_define.h"
#include "engine/uninstall_record_texts.h"
