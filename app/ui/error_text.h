#pragma once

// errorText lives in the core (app/utils/error_text.h), where services need it
// too; this header stays only until the last page that includes it moves on.
#include "app/utils/error_text.h"
