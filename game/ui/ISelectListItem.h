#pragma once
// The contract by which a list view hands its data object to an item view.

#include <any>

class ISelectListItem {
  public:
    virtual ~ISelectListItem() = default;
    virtual void SetData(const std::any& data) = 0;
};
