/*
 * Holds the fixed data of the eight editions and passes it to the PartnerParams constructor. Each
 * edition's constructor has values() gather its code, name, logo, palette and switches into one
 * Values object. The base class copies these and looks up the contact details by the code, so
 * everything must be in place before it runs.
 */
#include "core/partners/editions.h"

namespace {

// The palettes that several editions share.
constexpr PartnerParams::BrandColors kTealRedOrange {
    0xE0F2F1, 0xB2DFDB, 0x80CBC3, 0x4DB6AB, 0x009687, 0x00897A, 0x00796A, 0x00695B,
    0x004D3F, 0xFBEAEA, 0xC12426, 0xFFF3E2, 0xFFCD88, 0xFF9B28, 0xFA8F26, 0xF48023,
};

// Differs from kTealRedOrange in the primary scale only. The numbers fill BrandColors by position:
// nine primary, two secondary, then five accent, so a number left out shifts all that follow it.
constexpr PartnerParams::BrandColors kSkyRedOrange {
    0xB2E3FD, 0x7FD1FC, 0x4CBFF9, 0x24B1F8, 0x0596E6, 0x0A83D2, 0x0872BE, 0x0A529B,
    0x07417A, 0xFBEAEA, 0xC12426, 0xFFF3E2, 0xFFCD88, 0xFF9B28, 0xFA8F26, 0xF48023,
};

constexpr PartnerParams::BrandColors kVelora {
    0xF4EDFB, 0xE6D4F6, 0xCCA1EB, 0xB06ADF, 0x8615CA, 0x7010AF, 0x5F0D94, 0x4E0A79,
    0x3D085E, 0xEAF7F7, 0x008080, 0xFFF1E6, 0xFFBE99, 0xFF5C00, 0xCC4B00, 0xB34200,
};

constexpr PartnerParams::BrandColors kOrvane {
    0xE6F6E9, 0xC3E7C9, 0x9CD8A7, 0x72CA84, 0x27B34F, 0x1DA346, 0x0D913A, 0x00802F,
    0x00611B, 0xFBEAEA, 0xC12426, 0xF7E5F0, 0xDD94C3, 0xB3278B, 0xA62286, 0x951A7F,
};

// The fifth and sixth numbers are equal, so primary500 and primary600 are the same colour in this
// edition.
constexpr PartnerParams::BrandColors kCalyxo {
    0xE0F4FC, 0xB2E3F8, 0x7FD0F3, 0x4EBDEE, 0x0094D9, 0x0094D9, 0x0082C5, 0x0071B2,
    0x005190, 0xDEF9F3, 0x00C18F, 0xFCE9E6, 0xFFAC8D, 0xFF590F, 0xF5530A, 0xE74C04,
};

constexpr PartnerParams::BrandColors kNorthgate {
    0xE3F2FD, 0xBBDEFB, 0x90CAF9, 0x64B5F6, 0x2196F3, 0x1E88E5, 0x1976D2, 0x1565C0,
    0x0D47A1, 0xF1F8E9, 0x8BC34A, 0xFFEBEE, 0xEF9A9A, 0xF44336, 0xE53935, 0xD32F2F,
};

using Link = PartnerParams::Link;

// The forum switch comes before the tutors switch, and the compiler does not notice the two
// swapped. The country keeps the default of Values, and without a noPage list all five links are
// taken from AppSettings.
PartnerParams::Values values(const char *code, const char *displayName, const char *logo,
                             const PartnerParams::BrandColors &colors, bool forum, bool tutors,
                             std::initializer_list<Link> noPage = {})
{
    PartnerParams::Values v;
    v.partnerCode = QString::fromLatin1(code);
    v.displayName = QString::fromLatin1(displayName);
    v.logo = QStringLiteral("assets/images/partners/") + QString::fromLatin1(logo);
    v.forumEnabled = forum;
    v.tutorsEnabled = tutors;
    v.colors = colors;
    v.noPage = noPage;
    return v;
}

}

TutorellaParams::TutorellaParams()
    : PartnerParams(values("", "Tutorella", "logo_tutorella.png", kTealRedOrange, true, true))
{
}

// The listed links stay empty even if AppSettings has addresses for them; the privacy policy and
// Facebook links are still taken from there.
BrightpathParams::BrightpathParams()
    : PartnerParams(values("brightpath", "Brightpath", "logo_lumora.png", kSkyRedOrange, false, false,
                           { Link::Instagram, Link::Twitter, Link::Youtube }))
{
}

VeloraParams::VeloraParams()
    : PartnerParams([] {
        // The lambda sets the country before the base constructor copies the values; a change made
        // in the constructor's body would come too late.
        auto v = values("velora", "Velora", "logo_velora.png", kVelora, false, true);
        v.country = QStringLiteral("Kenya");
        return v;
    }())
{
}

OrvaneParams::OrvaneParams()
    : PartnerParams(values("orvaneacademy", "Orvaneacademy", "logo_orvane.png", kOrvane, true, false,
                           { Link::Instagram, Link::Twitter }))
{
}

ZentriParams::ZentriParams()
    : PartnerParams(values("zentri", "Zentri", "logo_zentri.png", kTealRedOrange, true, false,
                           { Link::PrivacyPolicy, Link::Instagram, Link::Twitter, Link::Youtube }))
{
}

CalyxoParams::CalyxoParams()
    : PartnerParams(values("calyxo", "Calyxo", "logo_calyxo.png", kCalyxo, true, false,
                           { Link::Facebook, Link::Instagram, Link::Twitter, Link::Youtube }))
{
}

PemberlyParams::PemberlyParams()
    : PartnerParams(values("pemberly", "Pemberly", "logo_pemberly.png", kSkyRedOrange, true, false,
                           { Link::Facebook, Link::Instagram, Link::Twitter, Link::Youtube }))
{
}

// The code is in capitals here and in PartnerParams::make(), which compares case. make() picks the
// class by its own string, while the contacts are looked up by this one, so change both together.
NorthgateParams::NorthgateParams()
    : PartnerParams(values("NORTHGATE", "Northgate CBT Practice", "logo_northgate.png", kNorthgate, true, false,
                           { Link::Instagram, Link::Twitter, Link::Youtube }))
{
}
