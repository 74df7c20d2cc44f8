/*
 * Sets up the EDI module, keeps its parameters in memory and asks Zove Net for the state of a
 * document. ModuloDatosCreate has to run after construction: until then there are no parameters
 * and no companion. RefrescarParametros fills the map that Parametro reads, and
 * GetEstadoDocumentoZoveNet takes the user code from that map but the access key straight from the
 * table.
 */
#include "edi/messages/TMDOdette.h"

#include "core/data/module/CreacionTablasAlAbrir.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/TMDOdetteExt.h"
#include "platform/db/SqlConnection.h"
#include "tax/services/TMDTicketBAI.h"

TMDOdette* MDOdette()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDOdette>(QStringLiteral("TMDOdette"));
}

// One client for the whole process, shared by every module instance; it is empty until something
// is assigned through the reference.
TEstadoDocumentoZNE& ClienteEstadoDocumentoZNE()
{
    static TEstadoDocumentoZNE cliente;
    return cliente;
}

TMDOdette::TMDOdette(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDOdette"));
    // The tax module is looked up at each call, not when this object is built, so the order in
    // which the two modules are created does not matter. Without it the identifier is "".
    IdTicketBAI = [](int NumeroFactura) {
        QString id, qr;
        if (auto* m = qobject_cast<TMDTicketBAI*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDTicketBAI"))))
            m->SetTicketBAIValues(NumeroFactura, id, qr);
        return id;
    };
}

TSqlConnection& TMDOdette::Conexion() const
{
    return m_db->Conexion();
}

void TMDOdette::ModuloDatosCreate()
{
    // A company made before the resend type's choices grew keeps the narrower column, which
    // would refuse "Reenviar sin notificar al emisor".
    if (!Conexion().InTransaction())
        AmpliarColumnasDefinidas(Conexion(), {{QStringLiteral("PARAODET"), {QStringLiteral("TipoReenvioZOVENET")}}});
    // Runs on every call, whereas the companion is created only once.
    RefrescarParametros();
    if (!m_ext)
        m_ext = new TMDOdetteExt(this);
}

// Only the row with the lowest IdRegistro counts. The map is emptied before the query, so after a
// failed read no old values remain.
void TMDOdette::RefrescarParametros()
{
    m_parametros.clear();
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT * FROM PARAODET ORDER BY IdRegistro"));
    if (!r.ok || r.rows.isEmpty())
        return;
    // The access key is skipped so that it does not stay in memory; as the query reads every
    // column, another secret column would need the same exclusion. Names are stored in lower case,
    // as Parametro looks them up.
    for (int i = 0; i < r.columns.size() && i < r.rows[0].size(); ++i)
        if (r.columns[i].name.compare(QLatin1String("ClaveAccesoZOVENET"), Qt::CaseInsensitive) != 0)
            m_parametros.insert(r.columns[i].name.toLower(), r.rows[0][i]);
}

QString TMDOdette::Parametro(const QString& Columna) const
{
    return TextoValorRecortado(m_parametros.value(Columna.toLower()));
}

// No method of this system is handed to the companion module.
bool TMDOdette::MetodoExtImplementado(const QString& NombreMetodo) const
{
    // Names are matched between colons, so that one name is not found inside a longer one.
    static const QString kRedirigidos;
    return kRedirigidos.contains(QLatin1Char(':') + NombreMetodo + QLatin1Char(':'));
}

// Each failure comes back as text beginning with "Error: ", the only thing that tells it from a
// state. A changed access key is used at once, a changed user code only after RefrescarParametros.
QString TMDOdette::GetEstadoDocumentoZoveNet(int IdDocumentoZoveNet) const
{
    const TEstadoDocumentoZNE& cliente = ClienteEstadoDocumentoZNE();
    if (!cliente)
        return QStringLiteral("Error: El cliente de Zove Net no está disponible.");
    // The key rests encrypted; it is turned into clear text only for the call.
    const QString clave = LeerSecretoColumna(Conexion(), QStringLiteral("PARAODET"), QStringLiteral("ClaveAccesoZOVENET"));
    QString estado, error;
    if (!cliente(Parametro(QStringLiteral("CodigoUsuarioZOVENET")), clave, IdDocumentoZoveNet, estado, error))
        return QStringLiteral("Error: ") + error;
    return estado;
}
