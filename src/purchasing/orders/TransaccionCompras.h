#pragma once
// The transaction of one write of a purchase document (a line saved or deleted, a whole document
// deleted): Pasos run inside it and the work is committed only when they answer true; a false
// answer (with its Error) or an exception rolls everything back, the exception's text becoming
// the Error. Called while another transaction is open it joins it, so that the caller's rollback
// takes the write back too. FalloConfirmar: what the user is told when the commit fails.

#include <QString>

#include <functional>

class TXOQDatabase;

bool EscrituraCompras(TXOQDatabase* Database, const std::function<bool(QString& Error)>& Pasos, QString& Error,
                      const QString& FalloConfirmar);
