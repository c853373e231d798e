#include "engine/extract_progress.h"

ExtractProgress& extract_progress() {
  static ExtractProgress progress;
  return progress;
}
