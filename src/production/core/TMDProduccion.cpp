/*
 * Gives the production module its access point, its database connection and its reads of the
 * production parameters. Parametro and ActividadStandard both end in Parametros, which queries
 * PARAPROD at each call and fills an empty table first. The quality questions are passed on with
 * the module's database pointer, which must stay valid as long as the module is used.
 */
#include "production/core/TMDProduccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "production/core/ParametrosProduccion.h"
#include "production/core/RespuestasCalidad.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>

TMDProduccion* MDProduccion()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDProduccion>(QStringLiteral("TMDProduccion"));
}

TMDProduccion::TMDProduccion(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    // Not the registry key: MDProduccion() finds the module as "TMDProduccion".
    setObjectName(QStringLiteral("MDProduccion"));
}

TSqlConnection& TMDProduccion::Conexion() const
{
    return m_db->Conexion();
}

TMDAlmacen* TMDProduccion::AlmacenActivo() const
{
    // An assigned Almacen wins; otherwise the program's service is looked up at each call and not
    // stored.
    return Almacen ? Almacen : MDAlmacen();
}

bool TMDProduccion::EsMetodoRedirigido(const QString& Metodo)
{
    static const QString kRedirigidos; // this system hands no operation to the companion
    // The colons on both sides make only a whole entry match: "Parte" is not found in
    // ":ActualizarParte:".
    return kRedirigidos.contains(QLatin1Char(':') + Metodo + QLatin1Char(':'));
}

QVariant TMDProduccion::Parametro(const QString& Campo, bool* Ok)
{
    return Parametros({Campo}, Ok).value(0);
}

QVariantList TMDProduccion::Parametros(const QStringList& Campos, bool* Ok)
{
    // Column names of the program's own, never a user's text.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    QVariantList nulos;
    for (const QString& campo : Campos) {
        nulos << QVariant();
        if (!nombre.match(campo).hasMatch()) {
            if (Ok)
                *Ok = false;
            return nulos;
        }
    }
    // Without names the statement would have no column list.
    if (Campos.isEmpty()) {
        if (Ok)
            *Ok = false;
        return nulos;
    }
    TSqlConnection& c = Conexion();
    // A column name cannot be a bound value, so the names go into the text, hence the check above.
    const QString sql = QStringLiteral("SELECT %1 FROM PARAPROD ORDER BY IdRegistro DESC LIMIT 1")
                            .arg(Campos.join(QStringLiteral(", ")));
    TSqlResult r = c.Execute(sql);
    if (r.ok && r.rows.isEmpty()) {
        // The parameters' row is made the first time they are read; another workstation that
        // wrote it first leaves its row to be read.
        try {
            CrearRegistroInicialSiVacio(c, QStringLiteral("PARAPROD"), ValoresParametrosProduccionPorDefecto());
        } catch (const std::exception&) {
        }
        // This second read alone decides the result, whether the insert worked or threw.
        r = c.Execute(sql);
    }
    const bool leidos = r.ok && !r.rows.isEmpty() && r.rows[0].size() == Campos.size();
    if (Ok)
        *Ok = leidos;
    return leidos ? QVariantList(r.rows[0].begin(), r.rows[0].end()) : nulos;
}

double TMDProduccion::ActividadStandard()
{
    return NumeroValor(Parametro(QStringLiteral("ActividadStandard")));
}

bool TMDProduccion::GeneraInformesInspeccionOF()
{
    // Case counts but outer spaces do not: " SI " is true, "si" false.
    return GenerarInfInspOF(m_db).trimmed() == QLatin1String("SI");
}

bool TMDProduccion::InspeccionExenta(int CodigoProveedor, const QString& CodigoArticulo, const QString& CodigoGama)
{
    return EsInspeccionExenta(m_db, CodigoProveedor, CodigoArticulo, CodigoGama);
}

bool TMDProduccion::OperacionConInspeccionContable(int NumeroOrden, int NumeroSecuencia)
{
    return HayInspeccionConPiezasContables(m_db, NumeroOrden, NumeroSecuencia);
}
