/*
 * Fills a drop-down with the countries and shows the chosen one in an image and a label. List
 * position, enum value and table row are the same number, so an index is simply cast to a member.
 * Setup stops without CountryList, whereas a missing Flag or CountryName is just skipped. The
 * float overload checks and converts, then calls the int one.
 */
#include "game/consent/example.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "game/consent/countries_flags.h"

namespace vesk {

VESK_TYPE(Example, VESK_FIELD(Flag), VESK_FIELD(CountryName), VESK_FIELD(CountryList),
          VESK_OP_ARG(OnCountriesListChange))

using CountriesNames = CountriesFlags::CountriesNames;

namespace {
void log_no_country(std::string_view index) {
  log_warning("Example: no country at index " + std::string(index) + " (0 to " +
              std::to_string(CountriesFlags::kCountryCount - 1) + ")");
}
}  // namespace

void Example::on_start() {
  UiDropdown* list = CountryList.get();
  if (!list) {
    log_error("Example: CountryList is not set");
    return;
  }
  list->set_options({});
  list->onValueChanged = Binding{Ref<Component>(this), type().find_op("OnCountriesListChange")};

  const auto& names = CountriesFlags::countryCodes_NamesMapping();
  std::vector<UiDropdown::Option> options;
  options.reserve(CountriesFlags::kCountryCount);
  for (int i = 0; i < CountriesFlags::kCountryCount; ++i) {
    const std::string_view code = CountriesFlags::code_of(static_cast<CountriesNames>(i));
    // The lookup cannot miss, because the code and the map come from the same table.
    options.push_back({names.find(code)->second, CountriesFlags::LoadFlag(services().gfx, code)});
  }
  list->set_options(std::move(options));
  // Fills the image and label with Japan, index 0, before any choice is made.
  OnCountriesListChange(0);
}

void Example::OnCountriesListChange(int flagIndex) {
  if (flagIndex < 0 || flagIndex >= CountriesFlags::kCountryCount) {
    log_no_country(std::to_string(flagIndex));
    return;
  }
  const auto country = static_cast<CountriesNames>(flagIndex);
  if (UiImage* flag = Flag.get()) flag->picture = CountriesFlags::LoadFlag(services().gfx, country);
  const std::string_view code = CountriesFlags::code_of(country);
  if (UiLabel* label = CountryName.get()) {
    std::string text = CountriesFlags::countryCodes_NamesMapping().find(code)->second;
    text += ", ";
    text += code;
    label->set_text(text);
  }
}

void Example::OnCountriesListChange(float flagIndex) {
  // Checked before the conversion: a number beyond int's range has no int to become.
  if (!(flagIndex >= 0 && flagIndex < CountriesFlags::kCountryCount)) {
    // NaN compares false with everything, so the negated test brings it here.
    log_no_country(std::isnan(flagIndex) ? "NaN" : std::to_string(flagIndex));
    return;
  }
  // The cast drops the fraction: 2.7 selects index 2, Andorra.
  OnCountriesListChange(static_cast<int>(flagIndex));
}

}  // namespace vesk
