// The central data module's services that documents and the tax services call without a
// window: the company an invoice is booked to, and the values of a record's instructions
// (Name=Value lines).

#include "core/data/module/TModuloDatos.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/routines/PrimeraCelda.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"

#include <QRegularExpression>

namespace
{

// A table name as it may stand in a statement (letters, digits, "_" and "." only).
bool EsNombreTablaValido(const QString& nombre)
{
    // A table name cannot be bound as a parameter and has to be joined into the statement, so both
    // instruction methods test it here before they build any SQL.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return re.match(nombre).hasMatch();
}

// Only the part after the last dot counts, in any letter case: "dbo.Personal" is searched by
// CodigoOperario, "dbo.CLIENTE" by Codigo.
QString CampoClaveInstrucciones(const QString& NombreTabla)
{
    return NombreTabla.section(QLatin1Char('.'), -1)
                       .compare(QLatin1String("PERSONAL"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("CodigoOperario")
               : QStringLiteral("Codigo");
}

} // namespace

QString TModuloDatos::GetDatosEmpresaContable(int NumeroFactura)
{
    const TSqlResult r = EjecutarConValores(
        QStringLiteral("SELECT EmpresaContable FROM FACTURA WHERE NumeroFactura = ?"),
        {NumeroFactura});
    // A text that is empty or not a number converts to 0, which GetDatosEmpresa answers with the
    // active company.
    return GetDatosEmpresa(PrimeraCeldaTexto(r).toInt());
}

QString TModuloDatos::GetDatosEmpresa(int empresa)
{
    // Only a company other than the active one needs its own database. Code 0, the active code, or
    // the lack of a data session all lead to the parameters already at hand.
    if (empresa != 0 && empresa != CodigoEmpresaActiva && SesionDatos()) {
        const QString sql = QStringLiteral("SELECT CIF, RazonSocial FROM ") +
                            SesionDatos()->DatabaseNameEmpresa(empresa) +
                            QStringLiteral(".dbo.PARAGENE");
        const TSqlResult p = EjecutarConValores(sql, {});
        if (p.ok && !p.rows.isEmpty())
            return QStringLiteral("CIF=") + ValorATexto(p.rows[0].value(0)) + kCRLF +
                   QStringLiteral("RazonSocial=") + ValorATexto(p.rows[0].value(1));
        // When the other company cannot be read, both names come back with empty values. The
        // active company's data is not used in its place, since the invoice would then carry the
        // wrong CIF.
        return QStringLiteral("CIF=") + kCRLF + QStringLiteral("RazonSocial=");
    }
    return QStringLiteral("CIF=") + ParamGeneralTexto(QStringLiteral("CIF")) + kCRLF +
           QStringLiteral("RazonSocial=") + ParamGeneralTexto(QStringLiteral("RazonSocial"));
}

QString TModuloDatos::GetValorInstruccionTabla(const QString& NombreTabla,
                                               const QString& ClaveTabla,
                                               const QString& NombreCampo)
{
    // A rejected name gives an empty text, so the caller cannot tell it from an instruction that
    // has no value.
    if (!EsNombreTablaValido(NombreTabla))
        return {};
    const TSqlResult r = EjecutarConValores(
        QStringLiteral("SELECT Instrucciones FROM ") + NombreTabla + QStringLiteral("  WHERE ") +
            CampoClaveInstrucciones(NombreTabla) + QStringLiteral(" = ?"),
        {ClaveTabla});
    return ValorClave(NombreCampo, PrimeraCeldaTexto(r));
}

// Changes one Name=Value line by reading the whole Instrucciones text, editing it in memory and
// writing it back.
void TModuloDatos::SetValorInstruccionTabla(const QString& NombreTabla, const QString& ClaveTabla,
                                            const QString& NombreCampo, const QString& Valor)
{
    if (!EsNombreTablaValido(NombreTabla))
        return;
    // The read and the update share this condition, so the row written is the row that was read.
    const QString donde =
        QStringLiteral("  WHERE ") + CampoClaveInstrucciones(NombreTabla) + QStringLiteral(" = ?");
    const TSqlResult r = EjecutarConValores(
        QStringLiteral("SELECT Instrucciones FROM ") + NombreTabla + donde, {ClaveTabla});
    // Without this stop, a failed read would leave the text empty and the update would overwrite
    // the record's other instructions.
    if (!r.ok)
        return;
    QString texto = PrimeraCeldaTexto(r);
    AsignarValorClave(NombreCampo, Valor, texto);
    // The values follow the order of the "?" marks: the new text for SET first, then the key for
    // WHERE.
    EjecutarConValores(QStringLiteral("UPDATE ") + NombreTabla +
                           QStringLiteral("  SET Instrucciones = ?") + donde,
                       {texto, ClaveTabla});
}
