#pragma once
// lurcher-qk3 recover: the heat file of a capture journal that a crash or a power cut left
// behind, written as the capture end would have written it; the journal is removed once the
// heat file holds its frames.

#include <QString>
#include <QTextStream>

// Writes the heat file of journal into heat_file (empty: the journal's own, beside it). Returns
// the exit status: 0 recovered (or nothing was left to recover), 1 not.
int Qk3_Recover(const QString &journal, const QString &heat_file, QTextStream &out, QTextStream &err);
