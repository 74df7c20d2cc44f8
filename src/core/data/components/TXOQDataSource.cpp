/*
 * Keeps detail tables in step with the row of their master. A data change enters through
 * OnDataChange, ActualizarDetalles collects the linked tables among the direct children of the
 * same parent, and AplicarRango turns the master's linking fields into a range on each of them.
 * Handlers set by a form are chained behind these, which requires a call to Loaded() after the
 * form has assigned them.
 */
#include "core/data/components/TXOQDataSource.h"

#include "platform/base/MessageSink.h"

#include <typeinfo>

namespace
{
// Types of the two lambdas installed by InstalarManejadores. A lambda expression has a single
// type, so the values are the same for every instance, and Loaded() can recognise a handler that
// is not the component's own.
const std::type_info* g_tipoCambioDatos = nullptr;
const std::type_info* g_tipoCambioEstado = nullptr;
constexpr int kMaxCamposMaestro = 6;
} // namespace

TXOQDataSource::TXOQDataSource(QObject* owner)
    : TDataSource(owner)
{
    InstalarManejadores();
}

TXOQDataSource::~TXOQDataSource() = default;

TXOQTable* TXOQDataSource::Tabla() const
{
    auto* ds = qobject_cast<TXOQTableDataSet*>(DataSet());
    return ds ? ds->Tabla() : nullptr;
}

void TXOQDataSource::InstalarManejadores()
{
    OnDataChange = [this](TDataSource* s, TField* f) { CambioDatos(s, f); };
    OnStateChange = [this](TDataSource* s) { CambioEstado(s); };
    g_tipoCambioDatos = &OnDataChange.target_type();
    g_tipoCambioEstado = &OnStateChange.target_type();
}

void TXOQDataSource::Loaded()
{
    AplicandoSetRange = false;
    AsignandoDisplayWidth = false;
    // std::function objects cannot be compared with each other, so the type of the target decides.
    // Without this test a second Loaded() would store the component's own handler as the form's,
    // and CambioDatos would call itself without end.
    const bool datosAjeno = OnDataChange && OnDataChange.target_type() != *g_tipoCambioDatos;
    const bool estadoAjeno = OnStateChange && OnStateChange.target_type() != *g_tipoCambioEstado;
    if (datosAjeno)
        FOldDataChangeEvent = OnDataChange;
    if (estadoAjeno)
        FOldStateChangeEvent = OnStateChange;
    InstalarManejadores();
}

void TXOQDataSource::actualizarTableDetail(TXOQTable* detalle)
{
    ActualizarDetalles(this, nullptr, detalle);
}

void TXOQDataSource::CambioDatos(TDataSource* sender, TField* campo)
{
    // Errors raised while a range is applied are already reported in AplicarRango; what arrives
    // here comes from the other steps, among them the form's own handler.
    try {
        ActualizarDetalles(sender, campo);
    } catch (const EDatabaseError& e) {
        // Provider errors during the refresh are silent; an unknown column is a program error.
        if (e.Message().contains(QLatin1String("El nombre de columna")))
            throw;
    }
}

void TXOQDataSource::CambioEstado(TDataSource* sender)
{
    if (AplicandoSetRange || !FOldStateChangeEvent)
        return;
    try {
        FOldStateChangeEvent(sender);
    } catch (const std::exception&) {
    }
}

void TXOQDataSource::ActualizarDetalles(TDataSource* sender, TField* campo, TXOQTable* detalle)
{
    // While display widths are assigned the details are not touched, but the form's handler below
    // still runs.
    if (!AsignandoDisplayWidth) {
        TXOQTable* propia = Tabla();
        if (propia)
            propia->MyDataSource = this;
        QList<TXOQTable*> detalles;
        // A call for one table refreshes it only if it is linked to this source, and does not run
        // the form's handler.
        if (detalle) {
            if (detalle->MasterSource() == this)
                detalles << detalle;
        } else if (parent()) {
            for (TXOQTable* t : parent()->findChildren<TXOQTable*>(Qt::FindDirectChildrenOnly)) {
                // A table that this source showed earlier loses its back link once another one is
                // shown.
                if (t != propia && t->MyDataSource == this)
                    t->MyDataSource = nullptr;
                if (t->MasterSource() == this)
                    detalles << t;
            }
        }
        if (MyGrid)
            MyGrid->SetScrollPosicion();
        for (TXOQTable* d : detalles)
            AplicarRango(d, campo);
    }
    if (!detalle && FOldDataChangeEvent)
        FOldDataChangeEvent(sender, campo);
}

void TXOQDataSource::AplicarRango(TXOQTable* detalle, TField* campo)
{
    const QStringList nombres = detalle->MasterFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (nombres.isEmpty() || !DataSet())
        return;
    // With MasterFields "SERIE;NUMERO", a change in NOMBRE ends here. A null field stands for the
    // whole row and goes on.
    if (campo && !nombres.contains(campo->FieldName(), Qt::CaseInsensitive))
        return; // another field of the master row changed: the details stay
    if (nombres.size() > kMaxCamposMaestro) {
        TMensajeria::Instance().Mostrar(
            QStringLiteral("A"), "Error en el evento OnDataChange de " + objectName() +
                                     ". Número de campos MasterFields excesivo (>6) en " +
                                     detalle->objectName());
        return;
    }
    // Stays set while the range is applied; both the error path and the normal end must clear it.
    detalle->AplicandoMasterDetail = true;
    try {
        // A master without a row (or with an empty linking field) has no details: nothing of
        // it is compared, not even as an empty text.
        TDataSet* maestro = DataSet();
        const TDataSetState estado = maestro->State();
        // An empty master that is inserting or editing still has a row being typed, so its field
        // values count.
        bool sinFila = !maestro->Active() ||
                       (maestro->IsEmpty() && estado != dsInsert && estado != dsEdit);
        QVariantList valores;
        for (const QString& n : nombres) {
            TField* f = maestro->FieldByName(n);
            // One null linking field is enough: SERIE "A" with a null NUMERO shows no details.
            sinFila = sinFila || f->IsNull();
            valores << f->AsString();
        }
        // Equal start and end values make the range an equality: ("A", "7") to ("A", "7") keeps
        // the rows with exactly those keys.
        if (sinFila)
            detalle->SetRangeSinFilas();
        else
            detalle->SetRange(valores, valores);
    } catch (const std::exception& e) {
        detalle->AplicandoMasterDetail = false;
        // A detail that cannot be read says so once, not at every move of its master.
        if (detalle->ErrorMaestroDetalleMostrado)
            return;
        detalle->ErrorMaestroDetalleMostrado = true;
        const QString motivo = QString::fromUtf8(e.what());
        TMensajeria::Instance().Mostrar(QStringLiteral("A"),
                                        "Error en el evento OnDataChange de " + objectName() +
                                            ". Error aplicando SetRange (Master/Detail) en " +
                                            detalle->objectName() + "\r\n" + motivo);
        TMensajeria::Instance().Mostrar(QStringLiteral("A"), motivo);
        return;
    }
    // A range that works again rearms the message, so a later failure is shown once more.
    detalle->ErrorMaestroDetalleMostrado = false;
    detalle->AplicandoMasterDetail = false;
}
