#pragma once

#include <QString>
#include <QStringList>

// Small inputs of the hostile families for the corpora of the fuzz targets (tests/fuzz/corpus),
// made by the families' own generators so that each has its family's shape; the fuzzer starts
// from them, and the test builds replay them on every run.
namespace FuzzCorpus {

// Writes every entry into `folder`/<target>/<entry>, an entry named after its family, after
// the start its families share when they differ only in the screen that one target shows at
// once, or after the first of the families whose input for the target is the same. Prints each
// family of `families` (the bench's) that no entry stands for and that does not lie beyond
// every target; returns how many there are.
int write(const QString& folder, const QStringList& families);

} // namespace FuzzCorpus
