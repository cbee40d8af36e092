// A log header that includes the run: the upward include the layer check must find.
#pragma once
#include "engine/run/run.h"
#include "platform/files.h"
