#pragma once
// A foundation header that reaches up into an area above it.
#include "route/way_doc.h"
