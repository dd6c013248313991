#pragma once

#include <QString>

// A caption without its mnemonic marker, as screen readers and tooltips want
// it: "&&" stands for a plain "&", any other "&" marks the mnemonic.
QString plainCaption(QString caption);
