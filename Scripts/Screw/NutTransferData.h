#pragma once
// The record of one move: the screw the nuts left, the screw they went to, and the nuts,
// top of the source first.
//
// It refers to live board objects through weak handles, since the record may outlive the
// level scene (an undo waiting on an advertisement). The nut list is shared with the move
// that made it: the undo reverses it in place, and every holder of the record sees that.

#include <memory>
#include <vector>

#include "Platform/Core/Ref.h"

class SingleScrew;
class SingleNut;

class NutTransferData {
public:
    using NutList = std::vector<Ref<SingleNut>>;

    NutTransferData(Ref<SingleScrew> fromScrew, Ref<SingleScrew> toScrew,
                    std::shared_ptr<NutList> transferNutsList)
        : fromScrew(fromScrew), toScrew(toScrew), transferNutsList(std::move(transferNutsList)) {}

    Ref<SingleScrew> fromScrew;
    Ref<SingleScrew> toScrew;
    std::shared_ptr<NutList> transferNutsList;
};
