#pragma once
// Screenshots of the 3D models (views, the worker's looks, the grinder, the objects, the rigs
// in their states), drawn offscreen by the GL renderer into PNG files in `folder`.

#include <string>

bool WriteModelShots(const std::string& folder);
