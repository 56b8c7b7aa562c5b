#pragma once

#include <QString>

namespace MatchKey {

// The form a text is compared in when one is looked for inside another:
// full-width and half-width Latin, digits and katakana, hiragana and
// katakana, upper and lower case all read alike, so that ｽｰﾊﾟｰ, スーパー and
// すーぱー are one text and ＡＴＭ is atm.
QString of(const QString& text);

}
