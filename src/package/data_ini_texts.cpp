// The one definition of each of data.ini's texts.
#include "platform/text_define.h"
#include "package/data_ini_texts.h"
