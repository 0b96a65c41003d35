// Culture symbols from Intl, in the shape IntlCulture reads (see intl_culture.cpp).
Module.pm.culture = {
  symbols(tag) {
    let locale;
    try {
      locale = Intl.getCanonicalLocales(tag)[0];
    } catch (e) {
      return 0;
    }
    if (!locale) return 0;
    const numberParts = new Intl.NumberFormat(locale, {maximumFractionDigits: 3})
        .formatToParts(-1234567890.5);
    const part = (parts, type, fallback) => {
      const found = parts.find((p) => p.type === type);
      return found ? found.value : fallback;
    };
    const groups = numberParts.filter((p) => p.type === 'integer').map((p) => p.value.length);
    const primary = groups.length > 1 ? groups[groups.length - 1] : 3;
    const before = groups.length > 2 ? groups[groups.length - 2] : primary;
    const plus = part(new Intl.NumberFormat(locale, {signDisplay: 'always'}).formatToParts(1),
                      'plusSign', '+');
    // The short date of the 5th of January: a padded field is two letters wide.
    const dateParts = new Intl.DateTimeFormat(locale, {dateStyle: 'short', timeZone: 'UTC',
                                                       calendar: 'gregory',
                                                       numberingSystem: 'latn'})
        .formatToParts(Date.UTC(2021, 0, 5));
    let pattern = '';
    const literals = [];
    for (const p of dateParts) {
      if (p.type === 'day') pattern += p.value.length > 1 ? 'dd' : 'd';
      else if (p.type === 'month') pattern += p.value.length > 1 ? 'MM' : 'M';
      else if (p.type === 'year') pattern += 'yyyy';
      else if (p.type === 'literal') {
        literals.push(p.value);
        pattern += /[A-Za-z']/.test(p.value) ? "'" + p.value.replace(/'/g, "''") + "'" : p.value;
      }
    }
    const inner = literals.length > 0 ? literals[0].trim() : '';
    const period = (hour) => part(new Intl.DateTimeFormat(locale, {hour: 'numeric', hour12: true,
                                                                  timeZone: 'UTC'})
                                      .formatToParts(Date.UTC(2021, 0, 5, hour)),
                                  'dayPeriod', hour < 12 ? 'AM' : 'PM');
    return Module.pm.text(JSON.stringify({
      decimal: part(numberParts, 'decimal', '.'),
      group: part(numberParts, 'group', ','),
      minus: part(numberParts, 'minusSign', '-'),
      plus,
      primary,
      secondary: before !== primary ? before : 0,
      pattern,
      separator: inner.length > 0 ? inner : (literals.length > 0 ? literals[0] : '/'),
      am: period(9),
      pm: period(21),
    }));
  },
  known(tag) {
    let locale;
    try {
      locale = new Intl.Locale(tag);
    } catch (e) {
      return false;
    }
    if (Intl.DateTimeFormat.supportedLocalesOf([locale.language]).length === 0) return false;
    if (!locale.region) return true;
    const regions = new Intl.DisplayNames(['en'], {type: 'region', fallback: 'none'});
    return regions.of(locale.region) !== undefined;
  },
  languageOfPage() {
    const asked = new URLSearchParams(location.search).get('language');
    return Module.pm.text(asked || (navigator.languages && navigator.languages[0]) || '');
  },
  ofPage() {
    const asked = typeof location !== 'undefined'
        ? new URLSearchParams(location.search).get('culture') : null;
    const languages = typeof navigator !== 'undefined' && navigator.languages
        ? navigator.languages : [];
    return Module.pm.text(asked || languages[0] || 'en-US');
  },
};
