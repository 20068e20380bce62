/*
 * Turns a country, given as an enum member or a two-letter code, into its display name and flag
 * picture. One table, checked at compile time to run in enum order, feeds both the member-to-code
 * lookup and the code-to-name map, so the two agree. Flag loading goes from member to code, from
 * code to file path and from path to picture. A step that has no answer returns an empty value,
 * which the next step turns into an empty result; nothing is logged here.
 */
#include "game/consent/countries_flags.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "engine/services/gfx.h"

namespace vesk {

using CountriesNames = CountriesFlags::CountriesNames;

namespace {

// One row of the table. Both views point at string literals, so they stay valid for the whole run
// and can be handed out without copying. The names begin with a space, which the map passes on
// unchanged.
struct Country {
  CountriesNames value;
  std::string_view code;
  std::string_view name;
};

// The code is the member's own name, so the two cannot drift apart.
#define VESK_COUNTRY(code, name) \
  Country { CountriesNames::code, #code, name }

// The order is the enum's, not the alphabet's: JP and KR come first, so indexes 0, 1 and 2 are
// Japan, Korea and Andorra. The size is fixed by kCountryCount: one row too many does not compile,
// and one too few leaves a zeroed last row whose value 0 fails the order check below. Names may
// repeat, as CD and CG both read Congo, but codes may not, since the map is keyed by them.
constexpr std::array<Country, CountriesFlags::kCountryCount> kCountries{{
    VESK_COUNTRY(JP, " Japan"),
    VESK_COUNTRY(KR, " Korea"),
    VESK_COUNTRY(AD, " Andorra"),
    VESK_COUNTRY(AE, " United Arab Emirates"),
    VESK_COUNTRY(AF, " Afghanistan"),
    VESK_COUNTRY(AG, " Antigua and Barbuda"),
    VESK_COUNTRY(AI, " Anguilla"),
    VESK_COUNTRY(AL, " Albania"),
    VESK_COUNTRY(AM, " Armenia"),
    VESK_COUNTRY(AO, " Angola"),
    VESK_COUNTRY(AQ, " Antarctica"),
    VESK_COUNTRY(AR, " Argentina"),
    VESK_COUNTRY(AS, " American Samoa"),
    VESK_COUNTRY(AT, " Austria"),
    VESK_COUNTRY(AU, " Australia"),
    VESK_COUNTRY(AW, " Aruba"),
    VESK_COUNTRY(AX, " Åland Islands"),
    VESK_COUNTRY(AZ, " Azerbaijan"),
    VESK_COUNTRY(BA, " Bosnia and Herzegovina"),
    VESK_COUNTRY(BB, " Barbados"),
    VESK_COUNTRY(BD, " Bangladesh"),
    VESK_COUNTRY(BE, " Belgium"),
    VESK_COUNTRY(BF, " Burkina Faso"),
    VESK_COUNTRY(BG, " Bulgaria"),
    VESK_COUNTRY(BH, " Bahrain"),
    VESK_COUNTRY(BI, " Burundi"),
    VESK_COUNTRY(BJ, " Benin"),
    VESK_COUNTRY(BL, " Saint Barthélemy"),
    VESK_COUNTRY(BM, " Bermuda"),
    VESK_COUNTRY(BN, " Brunei Darussalam"),
    VESK_COUNTRY(BO, " Bolivia"),
    VESK_COUNTRY(BQ, " Bonaire"),
    VESK_COUNTRY(BR, " Brazil"),
    VESK_COUNTRY(BS, " Bahamas"),
    VESK_COUNTRY(BT, " Bhutan"),
    VESK_COUNTRY(BV, " Bouvet Island"),
    VESK_COUNTRY(BW, " Botswana"),
    VESK_COUNTRY(BY, " Belarus"),
    VESK_COUNTRY(BZ, " Belize"),
    VESK_COUNTRY(CA, " Canada"),
    VESK_COUNTRY(CC, " Cocos (Keeling) Islands"),
    VESK_COUNTRY(CD, " Congo"),
    VESK_COUNTRY(CF, " Central African Republic"),
    VESK_COUNTRY(CG, " Congo"),
    VESK_COUNTRY(CH, " Switzerland"),
    VESK_COUNTRY(CI, " Côte d'Ivoire"),
    VESK_COUNTRY(CK, " Cook Islands"),
    VESK_COUNTRY(CL, " Chile"),
    VESK_COUNTRY(CM, " Cameroon"),
    VESK_COUNTRY(CN, " China"),
    VESK_COUNTRY(CO, " Colombia"),
    VESK_COUNTRY(CR, " Costa Rica"),
    VESK_COUNTRY(CU, " Cuba"),
    VESK_COUNTRY(CV, " Cabo Verde"),
    VESK_COUNTRY(CW, " Curaçao"),
    VESK_COUNTRY(CX, " Christmas Island"),
    VESK_COUNTRY(CY, " Cyprus"),
    VESK_COUNTRY(CZ, " Czech Republic"),
    VESK_COUNTRY(DE, " Germany"),
    VESK_COUNTRY(DJ, " Djibouti"),
    VESK_COUNTRY(DK, " Denmark"),
    VESK_COUNTRY(DM, " Dominica"),
    VESK_COUNTRY(DO, " Dominican Republic"),
    VESK_COUNTRY(DZ, " Algeria"),
    VESK_COUNTRY(EC, " Ecuador"),
    VESK_COUNTRY(EE, " Estonia"),
    VESK_COUNTRY(EG, " Egypt"),
    VESK_COUNTRY(EH, " Western Sahara"),
    VESK_COUNTRY(ER, " Eritrea"),
    VESK_COUNTRY(ES, " Spain"),
    VESK_COUNTRY(ET, " Ethiopia"),
    VESK_COUNTRY(FI, " Finland"),
    VESK_COUNTRY(FJ, " Fiji"),
    VESK_COUNTRY(FK, " Falkland Islands (Malvinas)"),
    VESK_COUNTRY(FM, " Micronesia"),
    VESK_COUNTRY(FO, " Faroe Islands"),
    VESK_COUNTRY(FR, " France"),
    VESK_COUNTRY(GA, " Gabon"),
    VESK_COUNTRY(GB, " United Kingdom of Great Britain"),
    VESK_COUNTRY(GD, " Grenada"),
    VESK_COUNTRY(GE, " Georgia"),
    VESK_COUNTRY(GF, " French Guiana"),
    VESK_COUNTRY(GG, " Guernsey"),
    VESK_COUNTRY(GH, " Ghana"),
    VESK_COUNTRY(GI, " Gibraltar"),
    VESK_COUNTRY(GL, " Greenland"),
    VESK_COUNTRY(GM, " Gambia"),
    VESK_COUNTRY(GN, " Guinea"),
    VESK_COUNTRY(GP, " Guadeloupe"),
    VESK_COUNTRY(GQ, " Equatorial Guinea"),
    VESK_COUNTRY(GR, " Greece"),
    VESK_COUNTRY(GS, " South Georgia and the South Sandwich Islands"),
    VESK_COUNTRY(GT, " Guatemala"),
    VESK_COUNTRY(GU, " Guam"),
    VESK_COUNTRY(GW, " Guinea-Bissau"),
    VESK_COUNTRY(GY, " Guyana"),
    VESK_COUNTRY(HK, " Hong Kong"),
    VESK_COUNTRY(HM, " Heard Island and McDonald Islands"),
    VESK_COUNTRY(HN, " Honduras"),
    VESK_COUNTRY(HR, " Croatia"),
    VESK_COUNTRY(HT, " Haiti"),
    VESK_COUNTRY(HU, " Hungary"),
    VESK_COUNTRY(ID, " Indonesia"),
    VESK_COUNTRY(IE, " Ireland"),
    VESK_COUNTRY(IL, " Israel"),
    VESK_COUNTRY(IM, " Isle of Man"),
    VESK_COUNTRY(IN, " India"),
    VESK_COUNTRY(IO, " British Indian Ocean Territory"),
    VESK_COUNTRY(IQ, " Iraq"),
    VESK_COUNTRY(IR, " Iran"),
    VESK_COUNTRY(IS, " Iceland"),
    VESK_COUNTRY(IT, " Italy"),
    VESK_COUNTRY(JE, " Jersey"),
    VESK_COUNTRY(JM, " Jamaica"),
    VESK_COUNTRY(JO, " Jordan"),
    VESK_COUNTRY(KE, " Kenya"),
    VESK_COUNTRY(KG, " Kyrgyzstan"),
    VESK_COUNTRY(KH, " Cambodia"),
    VESK_COUNTRY(KI, " Kiribati"),
    VESK_COUNTRY(KM, " Comoros"),
    VESK_COUNTRY(KN, " Saint Kitts and Nevis"),
    VESK_COUNTRY(KP, " North Korea"),
    VESK_COUNTRY(KW, " Kuwait"),
    VESK_COUNTRY(KY, " Cayman Islands"),
    VESK_COUNTRY(KZ, " Kazakhstan"),
    VESK_COUNTRY(LA, " Lao People's Democratic Republic"),
    VESK_COUNTRY(LB, " Lebanon"),
    VESK_COUNTRY(LC, " Saint Lucia"),
    VESK_COUNTRY(LI, " Liechtenstein"),
    VESK_COUNTRY(LK, " Sri Lanka"),
    VESK_COUNTRY(LR, " Liberia"),
    VESK_COUNTRY(LS, " Lesotho"),
    VESK_COUNTRY(LT, " Lithuania"),
    VESK_COUNTRY(LU, " Luxembourg"),
    VESK_COUNTRY(LV, " Latvia"),
    VESK_COUNTRY(LY, " Libya"),
    VESK_COUNTRY(MA, " Morocco"),
    VESK_COUNTRY(MC, " Monaco"),
    VESK_COUNTRY(MD, " Moldova"),
    VESK_COUNTRY(ME, " Montenegro"),
    VESK_COUNTRY(MF, " Saint Martin (French part)"),
    VESK_COUNTRY(MG, " Madagascar"),
    VESK_COUNTRY(MH, " Marshall Islands"),
    VESK_COUNTRY(MK, " Macedonia"),
    VESK_COUNTRY(ML, " Mali"),
    VESK_COUNTRY(MM, " Myanmar"),
    VESK_COUNTRY(MN, " Mongolia"),
    VESK_COUNTRY(MO, " Macao"),
    VESK_COUNTRY(MP, " Northern Mariana Islands"),
    VESK_COUNTRY(MQ, " Martinique"),
    VESK_COUNTRY(MR, " Mauritania"),
    VESK_COUNTRY(MS, " Montserrat"),
    VESK_COUNTRY(MT, " Malta"),
    VESK_COUNTRY(MU, " Mauritius"),
    VESK_COUNTRY(MV, " Maldives"),
    VESK_COUNTRY(MW, " Malawi"),
    VESK_COUNTRY(MX, " Mexico"),
    VESK_COUNTRY(MY, " Malaysia"),
    VESK_COUNTRY(MZ, " Mozambique"),
    VESK_COUNTRY(NA, " Namibia"),
    VESK_COUNTRY(NC, " New Caledonia"),
    VESK_COUNTRY(NE, " Niger"),
    VESK_COUNTRY(NF, " Norfolk Island"),
    VESK_COUNTRY(NG, " Nigeria"),
    VESK_COUNTRY(NI, " Nicaragua"),
    VESK_COUNTRY(NL, " Netherlands"),
    VESK_COUNTRY(NO, " Norway"),
    VESK_COUNTRY(NP, " Nepal"),
    VESK_COUNTRY(NR, " Nauru"),
    VESK_COUNTRY(NU, " Niue"),
    VESK_COUNTRY(NZ, " New Zealand"),
    VESK_COUNTRY(OM, " Oman"),
    VESK_COUNTRY(PA, " Panama"),
    VESK_COUNTRY(PE, " Peru"),
    VESK_COUNTRY(PF, " French Polynesia"),
    VESK_COUNTRY(PG, " Papua New Guinea"),
    VESK_COUNTRY(PH, " Philippines"),
    VESK_COUNTRY(PK, " Pakistan"),
    VESK_COUNTRY(PL, " Poland"),
    VESK_COUNTRY(PM, " Saint Pierre and Miquelon"),
    VESK_COUNTRY(PN, " Pitcairn"),
    VESK_COUNTRY(PR, " Puerto Rico"),
    VESK_COUNTRY(PS, " Palestine"),
    VESK_COUNTRY(PT, " Portugal"),
    VESK_COUNTRY(PW, " Palau"),
    VESK_COUNTRY(PY, " Paraguay"),
    VESK_COUNTRY(QA, " Qatar"),
    VESK_COUNTRY(RE, " Réunion"),
    VESK_COUNTRY(RO, " Romania"),
    VESK_COUNTRY(RS, " Serbia"),
    VESK_COUNTRY(RU, " Russian Federation"),
    VESK_COUNTRY(RW, " Rwanda"),
    VESK_COUNTRY(SA, " Saudi Arabia"),
    VESK_COUNTRY(SB, " Solomon Islands"),
    VESK_COUNTRY(SC, " Seychelles"),
    VESK_COUNTRY(SD, " Sudan"),
    VESK_COUNTRY(SE, " Sweden"),
    VESK_COUNTRY(SG, " Singapore"),
    VESK_COUNTRY(SH, " Saint Helena"),
    VESK_COUNTRY(SI, " Slovenia"),
    VESK_COUNTRY(SJ, " Svalbard and Jan Mayen"),
    VESK_COUNTRY(SK, " Slovakia"),
    VESK_COUNTRY(SL, " Sierra Leone"),
    VESK_COUNTRY(SM, " San Marino"),
    VESK_COUNTRY(SN, " Senegal"),
    VESK_COUNTRY(SO, " Somalia"),
    VESK_COUNTRY(SR, " Suriname"),
    VESK_COUNTRY(SS, " South Sudan"),
    VESK_COUNTRY(ST, " Sao Tome and Principe"),
    VESK_COUNTRY(SV, " El Salvador"),
    VESK_COUNTRY(SX, " Sint Maarten (Dutch part)"),
    VESK_COUNTRY(SY, " Syrian Arab Republic"),
    VESK_COUNTRY(SZ, " Swaziland"),
    VESK_COUNTRY(TC, " Turks and Caicos Islands"),
    VESK_COUNTRY(TD, " Chad"),
    VESK_COUNTRY(TF, " French Southern Territories"),
    VESK_COUNTRY(TG, " Togo"),
    VESK_COUNTRY(TH, " Thailand"),
    VESK_COUNTRY(TJ, " Tajikistan"),
    VESK_COUNTRY(TK, " Tokelau"),
    VESK_COUNTRY(TL, " Timor-Leste"),
    VESK_COUNTRY(TM, " Turkmenistan"),
    VESK_COUNTRY(TN, " Tunisia"),
    VESK_COUNTRY(TO, " Tonga"),
    VESK_COUNTRY(TR, " Turkey"),
    VESK_COUNTRY(TT, " Trinidad and Tobago"),
    VESK_COUNTRY(TV, " Tuvalu"),
    VESK_COUNTRY(TW, " Taiwan"),
    VESK_COUNTRY(TZ, " Tanzania"),
    VESK_COUNTRY(UA, " Ukraine"),
    VESK_COUNTRY(UG, " Uganda"),
    VESK_COUNTRY(UM, " United States Minor Outlying Islands"),
    VESK_COUNTRY(US, " United States of America"),
    VESK_COUNTRY(UY, " Uruguay"),
    VESK_COUNTRY(UZ, " Uzbekistan"),
    VESK_COUNTRY(VA, " Holy See"),
    VESK_COUNTRY(VC, " Saint Vincent and the Grenadines"),
    VESK_COUNTRY(VE, " Venezuela"),
    VESK_COUNTRY(VG, " Virgin Islands British"),
    VESK_COUNTRY(VI, " Virgin Islands U.S."),
    VESK_COUNTRY(VN, " Viet Nam"),
    VESK_COUNTRY(VU, " Vanuatu"),
    VESK_COUNTRY(WF, " Wallis and Futuna"),
    VESK_COUNTRY(WS, " Samoa"),
    VESK_COUNTRY(YE, " Yemen"),
    VESK_COUNTRY(YT, " Mayotte"),
    VESK_COUNTRY(ZA, " South Africa"),
    VESK_COUNTRY(ZM, " Zambia"),
    VESK_COUNTRY(ZW, " Zimbabwe"),
}};

#undef VESK_COUNTRY

// Compares each row's enum value with its position at compile time: JP must be 0, KR 1, AD 2 and
// so on. Swapping two rows, or leaving one out, makes some value differ from its index and gives
// false.
constexpr bool rows_follow_the_members() {
  for (size_t i = 0; i < kCountries.size(); ++i)
    if (static_cast<size_t>(kCountries[i].value) != i) return false;
  return true;
}
// code_of uses the enum value directly as an index, so a row out of place would return another
// country's code, and with it the wrong name and flag. The build stops here instead.
static_assert(rows_follow_the_members(), "the table's rows must run in member order");
// Ties the count to the last member. A country inserted before ZW raises ZW's value by one, so the
// enum, the table and kCountryCount have to change together; one added after ZW also needs this
// line to name the new last member.
static_assert(static_cast<int>(CountriesNames::ZW) + 1 == CountriesFlags::kCountryCount);

// Debian's iso-flags-png-320x240 package: one 320x240 PNG per code, named in lower case.
constexpr std::string_view kFlagFolder = "/usr/share/iso-flags-png-320x240";
constexpr std::string_view kOwnFlagVI = "art/flags/vi.svg";  // under the content folder

// A flag is filed under two capital letters and nothing else, so no code reaches another file.
bool is_code(std::string_view code) {
  // The length is tested first and && stops at the first failure, so neither character is read
  // from a view too short to have it. JP passes, while jp, JPN and an empty view do not. Two
  // capitals are enough: a pair without a row in the table, such as QQ, passes too and is left to
  // the file check.
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

}  // namespace

// Gives the map from code to display name, built on the first call and shared by later ones, so
// the reference can be kept. The std::less<> comparator lets find take a string_view without
// building a std::string. Iteration runs in code order, starting at AD, so a position in the map
// is not a list index.
const std::map<std::string, std::string, std::less<>>& CountriesFlags::countryCodes_NamesMapping() {
  static const std::map<std::string, std::string, std::less<>> mapping = [] {
    std::map<std::string, std::string, std::less<>> m;
    // emplace would keep the first of two equal keys, but the table's codes are all different, so
    // each row gets its own entry.
    for (const Country& c : kCountries) m.emplace(c.code, c.name);
    return m;
  }();
  return mapping;
}

// Returns a view of a literal in the table, which callers may keep, or an empty view for a value
// outside the enum's range.
std::string_view CountriesFlags::code_of(CountriesNames name) {
  // The unsigned type lets one comparison cover both ends: a negative value becomes a very large
  // index and fails the test just as one past ZW does.
  const auto i = static_cast<size_t>(name);
  return i < kCountries.size() ? kCountries[i].code : std::string_view{};
}

// Finds the picture file for a code. Most flags give an absolute path in the package's folder,
// while VI gives a path relative to the content folder. A malformed code, or one the package has
// no file for, gives an empty string.
std::string CountriesFlags::flag_file(std::string_view code) {
  // Must come before the path is built, because the lines below read two characters and their
  // arithmetic holds only for capitals.
  if (!is_code(code)) return {};
  // The package's vi.png is a copy of vg.png (the British Virgin Islands); the game draws the
  // United States Virgin Islands' own.
  if (code == "VI") return std::string(kOwnFlagVI);
  std::string file(kFlagFolder);
  file += '/';
  // Moves a capital to the same place among the small letters: 'J' - 'A' is 9, and 9 on from 'a'
  // is 'j', so JP ends as jp.png.
  file += static_cast<char>(code[0] - 'A' + 'a');
  file += static_cast<char>(code[1] - 'A' + 'a');
  file += ".png";
  // With an error code passed in, a missing folder or refused access makes is_regular_file return
  // false instead of throwing, so those cases also end as an empty path.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  return file;
}

// Without a graphics service it returns before touching the file system. Nothing is cached here,
// so each call with a usable path asks gfx for the picture again.
Picture CountriesFlags::LoadFlag(Gfx* gfx, std::string_view CountryShortCode) {
  if (!gfx) return {};
  const std::string file = flag_file(CountryShortCode);
  if (file.empty()) return {};
  return gfx->load_picture(file);
}

// A member out of range becomes an empty code, which flag_file rejects, so the result is an empty
// picture.
Picture CountriesFlags::LoadFlag(Gfx* gfx, CountriesNames name) {
  return LoadFlag(gfx, code_of(name));
}

}  // namespace vesk
