// The run may include the log (downwards).
#pragma once
#include "log/writer.h"
