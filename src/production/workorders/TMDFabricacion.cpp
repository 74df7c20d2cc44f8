#include "production/workorders/TMDFabricacion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/RegistroModulos.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/ParametrosFabricacion.h"

#include <QRegularExpression>

using namespace fabricacion;

TMDFabricacion* MDFabricacion()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDFabricacion>(QStringLiteral("TMDFabricacion"));
}

TMDFabricacion::TMDFabricacion(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDFabricacion"));
    // The parameter row is opened with the module: a company without it gets row 1.
    Parametro(QStringLiteral("IdRegistro"));
}

TSqlConnection& TMDFabricacion::Conexion() const
{
    return m_db->Conexion();
}

bool TMDFabricacion::MetodoExtImplementado(const QString& Metodo)
{
    static const QString kRedirigidos; // this system hands no operation to the companion
    return kRedirigidos.contains(QLatin1Char(':') + Metodo + QLatin1Char(':'));
}

QVariant TMDFabricacion::Parametro(const QString& Campo)
{
    // A column name of the program's own, never a user's text.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    if (!nombre.match(Campo).hasMatch())
        return {};
    TSqlConnection& c = Conexion();
    const QString sql = QStringLiteral("SELECT %1 FROM PARAFABR ORDER BY IdRegistro LIMIT 1").arg(Campo);
    TSqlResult r = c.Execute(sql);
    if (r.ok && r.rows.isEmpty()) {
        // Another workstation that wrote the row first leaves its row to be read.
        try {
            CrearRegistroInicialSiVacio(c, QStringLiteral("PARAFABR"), ValoresParametrosFabricacionPorDefecto());
        } catch (const std::exception&) {
        }
        r = c.Execute(sql);
    }
    return Primero(r);
}

qint64 TMDFabricacion::NuevoNumeroOrden(qint64 CodigoSerie)
{
    TNumeracion numeracion(Conexion());
    if (TextoValorRecortado(Parametro(QStringLiteral("Series"))) != QLatin1String("SI"))
        return numeracion.Siguiente(QStringLiteral("ORDENF"), QStringLiteral("NumeroOrden"));
    const std::optional<TSerie> serie = numeracion.Serie(CodigoSerie);
    if (!serie)
        return -1;
    return numeracion.Siguiente(QStringLiteral("ORDENF"), QStringLiteral("NumeroOrden"), serie->Rango());
}
