#pragma once
// Receives press and release notifications from ButtonPressGestureRecognizer. Implemented by
// behaviours; every such attachment of a touched object is told.

class ITouchable {
  public:
    virtual ~ITouchable() = default;

    // A touch began on the object.
    virtual void OnTouchDown() = 0;
    // After either release notification, every time.
    virtual void OnTouchUp() = 0;
    // A touch ended elsewhere while the object was touched down.
    virtual void OnTouchUpOutside() = 0;
    // A touch ended over the object and the object was touched down.
    virtual void OnTouchUpInside() = 0;
};
