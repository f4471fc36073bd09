/*
 * Maps the consent enumerations to fixed texts. AdSettings::Parse checks the debugGeography key
 * through DebugGeographyName, so changing those texts changes what a settings file may say.
 */
#include "Platform/Services/ConsentSdk.h"

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::NotRequired:
            return "not_required";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

std::string_view DebugGeographyName(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::Disabled:
            return "disabled";
        case DebugGeography::EEA:
            return "eea";
        case DebugGeography::NotEEA:
            return "not_eea";
    }
    return "disabled";
}
