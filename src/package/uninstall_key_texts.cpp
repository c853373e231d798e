// The one definition of each of the uninstall key's texts.
#include "platform/text_define.h"
#include "package/uninstall_key_texts.h"
