#pragma once
// The game's colours: a warm workshop palette shared by the pictures, the interface skin and
// the 3D materials, so every screen reads as one place. The interface pairs (text on panel,
// text on button) keep the WCAG AA contrast of 4.5 : 1 for body text; Contrast() measures it.

#include "engine/core/Math.h"

namespace art::palette {

using eng::Rgba;

constexpr Rgba Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}
// A colour darker by the factor k (towards black), or lighter (towards white).
constexpr Rgba Shade(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
constexpr Rgba Tint(Rgba c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// Interface.
constexpr Rgba kPaper = Hex(0xF5EBDA);       // panels and dialogs
constexpr Rgba kPaperShade = Hex(0xE4D3B8);  // panel rims, slots
constexpr Rgba kInk = Hex(0x2A2019);         // text on paper
constexpr Rgba kInkSoft = Hex(0x5A4636);     // secondary text on paper
constexpr Rgba kButton = Hex(0xA9471A);      // buttons: burnt orange
constexpr Rgba kButtonPressed = Hex(0x8A3A10);
constexpr Rgba kButtonText = Hex(0xFFF8EE);   // text on buttons
constexpr Rgba kNight = Hex(0x2B2320);        // dark backdrops (splash, HUD bars)
constexpr Rgba kNightText = Hex(0xF7E9D2);    // text on dark backdrops
constexpr Rgba kTeal = Hex(0x15706E);         // the chosen speed, slider fill
constexpr Rgba kAlert = Hex(0xC0281E);        // warnings
constexpr Rgba kAlertStripe = Hex(0xF2C12E);  // hazard yellow
constexpr Rgba kSafe = Hex(0x2E7D32);         // success
constexpr Rgba kShadow = Hex(0x1A120C, 0.35f);

// Materials and pictures.
constexpr Rgba kWood = Hex(0xA8703F);
constexpr Rgba kWoodDark = Hex(0x70462A);
constexpr Rgba kWall = Hex(0xC9B59A);
constexpr Rgba kWallTrim = Hex(0x8E7658);
constexpr Rgba kFloor = Hex(0x77695C);
constexpr Rgba kSteel = Hex(0x9AA2A8);
constexpr Rgba kSteelDark = Hex(0x545B62);
constexpr Rgba kIron = Hex(0x3B4046);
constexpr Rgba kRust = Hex(0xA4522A);
constexpr Rgba kRustDark = Hex(0x6E3218);
constexpr Rgba kViceBlue = Hex(0x2F5F8A);
constexpr Rgba kGrinderBody = Hex(0x1E8A7C);
constexpr Rgba kGrinderGrip = Hex(0x26292C);
constexpr Rgba kDiscDark = Hex(0x2E2C2B);
constexpr Rgba kLampShade = Hex(0x2F6A5A);
constexpr Rgba kLampGlow = Hex(0xFFE2A8);
constexpr Rgba kSkin = Hex(0xE2AD84);
constexpr Rgba kSkinShade = Hex(0xC48A62);
constexpr Rgba kHair = Hex(0x4A3222);
constexpr Rgba kTrousers = Hex(0x34465E);
constexpr Rgba kBoots = Hex(0x3A2A1E);
constexpr Rgba kTShirt = Hex(0xD9D4C7);
constexpr Rgba kLeather = Hex(0x8E5A32);
constexpr Rgba kLeatherDark = Hex(0x5E3A1E);
constexpr Rgba kNylon = Hex(0x2C78C0);
constexpr Rgba kNylonTrim = Hex(0xF2C12E);
constexpr Rgba kRubber = Hex(0xF1C93B);
constexpr Rgba kRubberShade = Hex(0xC99B1E);
constexpr Rgba kVisor = Hex(0xB9D7DF);
constexpr Rgba kVisorFrame = Hex(0x30343A);
constexpr Rgba kGlassesFrame = Hex(0xE2B21E);
constexpr Rgba kCap = Hex(0xC0392B);
constexpr Rgba kSparkHot = Hex(0xFFE58A);
constexpr Rgba kSparkCool = Hex(0xFF7A1A);

// WCAG relative luminance and the contrast ratio of two opaque colours (1 to 21).
float Luminance(Rgba c);
float Contrast(Rgba a, Rgba b);

}  // namespace art::palette
