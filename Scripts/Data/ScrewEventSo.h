/*
 * Groups the events about screws and nut moves with the methods that raise them. A completed screw
 * travels as a bare pointer, a transfer as a reference to a shared one.
 */
#pragma once
// Screw completion and moves, and the board having no way left to a win.

#include <memory>
#include <string>

#include "Platform/Events/Event.h"

class SingleScrew;
class NutTransferData;
std::string TracePayloadJson(SingleScrew* screw);
std::string TracePayloadJson(const std::shared_ptr<NutTransferData>& nutTransferData);

class ScrewEventSo {
public:
    Event<ScrewEventSo, SingleScrew*> OnScrewCompleted{"ScrewEventSo", "OnScrewCompleted"};
    // Listeners receive a reference to the caller's shared_ptr; one that needs the transfer after
    // the call must copy the pointer to share ownership.
    Event<ScrewEventSo, const std::shared_ptr<NutTransferData>&> OnNutsTransferred{
        "ScrewEventSo", "OnNutsTransferred"};

    Event<ScrewEventSo> OnNoMovesLeft{"ScrewEventSo", "OnNoMovesLeft"};

    void InvokeNoMovesLeft() { OnNoMovesLeft.Raise(); }
    void InvokeScrewCompleted(SingleScrew* screw) { OnScrewCompleted.Raise(screw); }
    void InvokeNutsTransferred(const std::shared_ptr<NutTransferData>& nutTransferData) {
        OnNutsTransferred.Raise(nutTransferData);
    }
};
