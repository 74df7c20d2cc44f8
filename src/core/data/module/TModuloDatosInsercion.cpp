// Rows written without a dataset (record texts and numbered inserts), and the post that moves
// a numeric key upward while it collides with another workstation's row.
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/Numeracion.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/components/SesionDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DatabaseError.h"

namespace
{

// The value of one record-text line as it is written into the statement.
QString ValorInsercion(QString valor, const QString& opciones)
{
    if (!opciones.contains(QLatin1String("NoSustituirComillaSimple")))
        valor.remove(QLatin1Char('\''));
    if (!opciones.contains(QLatin1String("NoSustituirComillaDoble")))
        valor.replace(QLatin1Char('"'), QStringLiteral("''"));
    return valor;
}

} // namespace

bool TModuloDatos::InsertSQL(const QString& ListaParametros, const QString& NombreDatabase,
                             const QString& Opciones)
{
    QStringList lineas = ListaParametros.split(QStringLiteral("\r\n"));
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    const QString tabla = lineas.value(0);
    const bool sustituirCRLF = Opciones.contains(QLatin1String("SustituirCRLF"));
    const bool sustituirSubCRLF = Opciones.contains(QLatin1String("SustituirSubCRLF"));

    QStringList nombres, valores;
    for (int i = 1; i < lineas.size(); ++i) {
        const int igual = lineas[i].indexOf(QLatin1Char('='));
        const QString nombre = igual < 0 ? lineas[i] : lineas[i].left(igual);
        const QString valor =
            igual < 0 ? QString() : ValorInsercion(lineas[i].mid(igual + 1), Opciones);
        if (nombre.isEmpty() || valor.isEmpty())
            continue;
        nombres.append(nombre);
        valores.append(valor);
    }

    QString sentencia = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (");
    for (const QString& nombre : std::as_const(nombres))
        sentencia += nombre + QStringLiteral(", ");
    sentencia.chop(2);
    sentencia += QStringLiteral(") ") + QStringLiteral(" VALUES (");
    for (QString valor : std::as_const(valores)) {
        if (sustituirCRLF)
            valor.replace(QStringLiteral("·"), QStringLiteral("\r\n"));
        sentencia += EntreComillas(valor) + QStringLiteral(", ");
        if (sustituirSubCRLF)
            sentencia.replace(QLatin1Char(';'), QStringLiteral("·"));
    }
    sentencia.chop(2);
    sentencia += QStringLiteral(") ");

    const QString respuesta =
        Opciones.contains(QLatin1String("ADOConnection"))
            ? EjecutarSentenciaADOSQL(nullptr, sentencia, NombreDatabase, Opciones)
            : EjecutarSentenciaSQL(sentencia, NombreDatabase, Opciones);
    return respuesta.isEmpty();
}

bool TModuloDatos::InsertADOSQL(const QString& ListaParametros, const QString& NombreDatabase,
                                const QString& Opciones)
{
    return InsertSQL(ListaParametros, NombreDatabase,
                     Opciones.isEmpty() ? QStringLiteral("ADOConnection")
                                        : Opciones + QStringLiteral(",ADOConnection"));
}

namespace
{
// The numbered-insert rule: the next number while the key is taken, at most 100 tries unless
// the options give "MaxIteraciones=" another count ("Ilimitadas": no limit). Intentar runs the
// insert under a number. The number written, else the error text.
QString InsertarConNumero(int ValorInicial, const QString& Opciones,
                          const std::function<TSqlResult(qint64 Numero)>& Intentar)
{
    const QString opciones = QLatin1Char(',') + Opciones + QLatin1Char(',');
    const bool ilimitado = opciones.contains(QLatin1String("MaxIteraciones=Ilimitadas"));
    bool esNumero = false;
    int limite = ExtraerEntre(opciones, QStringLiteral("MaxIteraciones="), QStringLiteral(","))
                     .trimmed()
                     .toInt(&esNumero);
    if (!esNumero)
        limite = 100;
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [ValorInicial](int intento) { return qint64(ValorInicial) + intento; }, Intentar,
        ilimitado ? 0 : std::max(limite, 1));
    if (r.Ok())
        return QString::number(r.Numero);
    return r.Fallo.error.isEmpty() ? QStringLiteral("Error") : r.Fallo.error;
}
} // namespace

QString TModuloDatos::DoInsertarRegistro(const QString& SentenciaSQL, const QString& NombreVariable,
                                         int ValorInicial, const QString& Opciones)
{
    return InsertarConNumero(ValorInicial, Opciones, [&](qint64 numero) {
        QString sentencia = SentenciaSQL;
        sentencia.replace(NombreVariable, QString::number(numero));
        TSqlResult r;
        r.error = EjecutarSentenciaSQL(sentencia, QStringLiteral("Database"), QStringLiteral("Silenciosa,XML"));
        r.ok = r.error.isEmpty();
        r.category = CategoriaUltimoError();
        return r;
    });
}

QString TModuloDatos::DoInsertarRegistro(TSqlConnection& Conexion, const QString& SentenciaSQL,
                                         const QString& NombreVariable, int ValorInicial,
                                         const QVariantList& Valores, const QString& Opciones)
{
    return InsertarConNumero(ValorInicial, Opciones, [&](qint64 numero) {
        QString sentencia = SentenciaSQL;
        sentencia.replace(NombreVariable, QString::number(numero));
        return Conexion.Execute(sentencia, Valores);
    });
}

void TModuloDatos::GrabarRegistroSeguro(TDataSet* Tabla, const QString& Campo)
{
    // A key that collides on every number (a unique index that is not the key) would never
    // end the renumbering: the attempts are bounded.
    constexpr int kMaximoRenumeraciones = 10000;
    TField* campo = Tabla->FieldByName(Campo);
    qint64 clave = campo->AsLargeInt();
    // The row's values, so that they can be written again into a new row after a collision.
    QList<QPair<QString, QVariant>> copia;
    for (int i = 0; i < Tabla->FieldCount(); ++i) {
        TField* f = Tabla->Fields(i);
        if (f->FieldKind() == fkData)
            copia.append({f->FieldName(), f->Value()});
    }

    auto fallo = [] {
        if (TransaccionEnCurso)
            TransaccionConError = true;
    };
    for (int renumeraciones = 0;; ++renumeraciones) {
        TSqlErrorCategory categoria = TSqlErrorCategory::Other;
        try {
            for (const auto& [nombre, valor] : std::as_const(copia)) {
                TField* f = Tabla->FieldByName(nombre);
                if (!f->ReadOnly)
                    f->SetValue(valor);
            }
            Tabla->FieldByName(Campo)->SetAsLargeInt(clave);
            Tabla->Post();
            if (renumeraciones > 0)
                MensajeInformacion(QStringLiteral("El ") + SepararPalabras(Campo) +
                                   QStringLiteral(" ha sido reasignado con el número ") +
                                   Tabla->FieldByName(Campo)->AsString());
            return;
        } catch (const EDatabaseError& e) {
            categoria = e.Category();
        } catch (const std::exception&) {
        }
        if (categoria != TSqlErrorCategory::DuplicateKey || renumeraciones >= kMaximoRenumeraciones) {
            fallo();
            return;
        }
        try {
            Tabla->Cancel();
            Tabla->Append();
        } catch (const std::exception&) {
            fallo();
            return;
        }
        ++clave;
    }
}
