#pragma once
// The rules of the two quote masters that need no window: the denial reasons (MOTDENOF) and the
// margin templates (MARGEN with their lines LMARGEN). Template texts are stored without trailing
// blanks and compared trimmed, so that a code reads the same on every engine whether or not the
// column pads it.

#include <QString>
#include <QStringList>

#include <optional>

class TSqlConnection;

class TMaestrosOferta
{
public:
    explicit TMaestrosOferta(TSqlConnection& Conexion);

    // The template kinds, the first one the kind of a new template.
    static const QStringList& TiposMargen();
    // The variables the expression builder offers for a template of this kind: "VARIABLE", the
    // quote totals for an "Oferta" template, and the routing prices for every kind.
    static QStringList VariablesGenerador(const QString& Tipo);
    // A text as it is stored: without trailing blanks.
    static QString TextoGuardado(const QString& Texto);

    // Whether a template with this code exists (compared trimmed).
    bool ExisteMargen(const QString& Codigo);
    // The number of a new line of the template: the highest plus 1 (1 for the first); nothing
    // when the highest cannot be read.
    std::optional<int> SiguienteLinea(const QString& Codigo);
    // Deletes every line of the template in one statement; the caller holds the transaction
    // that deletes the template with them.
    bool EliminarLineas(const QString& Codigo);

private:
    TSqlConnection& m_conexion;
};
