#include "platform/scene/engine.h"

#include "platform/scene/rect_transform.h"
