// The picker's country table: 249 countries and territories by their two-letter code, in the
// order the consent screen lists them (Japan and Korea first, then the rest by code), and
// their flag pictures.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/resource.h"

namespace vesk {

class Gfx;

class CountriesFlags {
 public:
  CountriesFlags() = delete;

  // One member per country, named by its code; the value is its index in the list.
  enum class CountriesNames : int32_t {
    JP, KR, AD, AE, AF, AG, AI, AL, AM, AO, AQ, AR, AS, AT, AU, AW,
    AX, AZ, BA, BB, BD, BE, BF, BG, BH, BI, BJ, BL, BM, BN, BO, BQ,
    BR, BS, BT, BV, BW, BY, BZ, CA, CC, CD, CF, CG, CH, CI, CK, CL,
    CM, CN, CO, CR, CU, CV, CW, CX, CY, CZ, DE, DJ, DK, DM, DO, DZ,
    EC, EE, EG, EH, ER, ES, ET, FI, FJ, FK, FM, FO, FR, GA, GB, GD,
    GE, GF, GG, GH, GI, GL, GM, GN, GP, GQ, GR, GS, GT, GU, GW, GY,
    HK, HM, HN, HR, HT, HU, ID, IE, IL, IM, IN, IO, IQ, IR, IS, IT,
    JE, JM, JO, KE, KG, KH, KI, KM, KN, KP, KW, KY, KZ, LA, LB, LC,
    LI, LK, LR, LS, LT, LU, LV, LY, MA, MC, MD, ME, MF, MG, MH, MK,
    ML, MM, MN, MO, MP, MQ, MR, MS, MT, MU, MV, MW, MX, MY, MZ, NA,
    NC, NE, NF, NG, NI, NL, NO, NP, NR, NU, NZ, OM, PA, PE, PF, PG,
    PH, PK, PL, PM, PN, PR, PS, PT, PW, PY, QA, RE, RO, RS, RU, RW,
    SA, SB, SC, SD, SE, SG, SH, SI, SJ, SK, SL, SM, SN, SO, SR, SS,
    ST, SV, SX, SY, SZ, TC, TD, TF, TG, TH, TJ, TK, TL, TM, TN, TO,
    TR, TT, TV, TW, TZ, UA, UG, UM, US, UY, UZ, VA, VC, VE, VG, VI,
    VN, VU, WF, WS, YE, YT, ZA, ZM, ZW,
  };
  static constexpr int kCountryCount = 249;

  // Code to name, each name with its one leading blank (" Japan"); CD and CG are both
  // " Congo". Built once, on first use.
  static const std::map<std::string, std::string, std::less<>>& countryCodes_NamesMapping();

  // The member name of a value ("JP"); empty outside the list.
  static std::string_view code_of(CountriesNames name);

  // The flag filed under a code ("JP", "DE"); none for a code without a picture.
  static Picture LoadFlag(Gfx* gfx, std::string_view CountryShortCode);
  static Picture LoadFlag(Gfx* gfx, CountriesNames name);
  // The picture file of a code; empty if it has none.
  static std::string flag_file(std::string_view code);
};

}  // namespace vesk
