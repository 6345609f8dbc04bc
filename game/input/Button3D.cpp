/*
 * Turns a release inside the object into OnClick; other notifications do nothing.
 */
#include "game/input/Button3D.h"

void Button3D::OnTouchUpInside() {
    OnClick.Raise();
}
