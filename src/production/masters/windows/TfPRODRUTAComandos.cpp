// The routing master's popup commands: copy and paste between routings, the search
// of a routing by its operations or components, the duplication and the print button.
#include "production/masters/windows/TfPRODRUTA.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "production/masters/windows/TRejillaRuta.h"

#include <QApplication>
#include <QScopeGuard>

// The grids must exist before this runs, since its last loop attaches the menu to DBGrid1, DBGrid2
// and DBGrid3. The local helper names, wires and adds an entry, so the menu shows them in the
// order of the calls; a handler receives the clicked item as its sender, which the shared handlers
// use to tell their items apart.
void TfPRODRUTA::CrearMenuContextual()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* Nombre, const char* Texto, const std::function<void(QObject*)>& Click) {
        auto* i = new TMenuItem(this, QString::fromUtf8(Texto));
        i->SetName(QString::fromLatin1(Nombre));
        i->OnClick = Click;
        PopupMenu1->Items()->Add(i);
        return i;
    };
    CopiarOperacionesyComponentes1 = item("CopiarOperacionesyComponentes1", "&Copiar",
                                          [this](QObject* s) { CopiarOperacionesyComponentes1Click(s); });
    PegarOperacionesyComponentes1 = item("PegarOperacionesyComponentes1", "&Pegar Operaciones y Componentes",
                                         [this](QObject* s) { PegarOperacionesyComponentes1Click(s); });
    PegarOperaciones1 = item("PegarOperaciones1", "Pegar O&peraciones", [this](QObject* s) { PegarOperaciones1Click(s); });
    PegarComponentes1 = item("PegarComponentes1", "Pegar C&omponentes", [this](QObject* s) { PegarComponentes1Click(s); });
    const char* pert[] = {"PERT: Operación Anterior Iniciada Requerida", "PERT: Operación Anterior Finalizada Requerida",
                          "PERT: Forzar la Finalización de la Operación Siguiente"};
    for (int i = 0; i < 3; ++i) {
        // Names count from 1 and tags from 0: the second mark is PERT2 with Tag 1.
        // AsignarOperacionPERTClick uses the Tag as index into kMarcasPERT, so the texts here and
        // the marks there must keep the same order.
        TMenuItem* m = item(QStringLiteral("PERT%1").arg(i + 1).toLatin1().constData(), pert[i],
                            [this](QObject* s) { AsignarOperacionPERTClick(s); });
        m->Tag = i;
        ItemsPERT << m;
    }
    GenerarEspecificacionProveedorOperacion1 =
        item("GenerarEspecificacionProveedorOperacion1", "Generar una Especificación Proveedor-Operación",
             [this](QObject* s) { GenerarEspecificacionProveedorOperacionClick(s); });
    BuscarRutaEnOperaciones1 = item("BuscarRutaEnOperaciones1", "Buscar una Ruta en la tabla de Operaciones",
                                    [this](QObject* s) { BuscarRutaEnClick(s); });
    BuscarRutaEnComponentes1 = item("BuscarRutaEnComponentes1", "Buscar una Ruta en la tabla de Componentes",
                                    [this](QObject* s) { BuscarRutaEnClick(s); });
    for (TMenuItem* m : {PegarOperacionesyComponentes1, PegarOperaciones1, PegarComponentes1})
        m->SetEnabled(false);
    PopupMenu1->OnPopup = [this](QObject* s) { PopupMenu1Popup(s); };
    for (TRejillaRuta* r : {DBGrid1, DBGrid2, DBGrid3})
        PopupMenu1->AsignarA(r);
}

// States are worked out afresh at each opening from the focused grid, the copy held and the
// edition. The warehouse rule comes after the general one because it has to override it: with a
// copy held there, the components entry is the one paste left enabled.
void TfPRODRUTA::PopupMenu1Popup(QObject*)
{
    QWidget* foco = QApplication::focusWidget();
    const bool operaciones = foco == DBGrid1 || foco == DBGrid3;
    for (TMenuItem* m : {PegarOperacionesyComponentes1, PegarOperaciones1, PegarComponentes1})
        m->SetEnabled(HayCopia);
    for (TMenuItem* m : ItemsPERT)
        m->SetEnabled(operaciones && !Rutas().EdicionAlmacen);
    // The warehouse edition pastes no operations.
    if (Rutas().EdicionAlmacen) {
        PegarOperacionesyComponentes1->SetEnabled(false);
        PegarOperaciones1->SetEnabled(false);
    }
    // The table is tested for being open and holding a row before its field is read; the order of
    // the conditions keeps that. With the focus in the alternatives the entry is off, even when
    // the operation is external.
    GenerarEspecificacionProveedorOperacion1->SetEnabled(
        foco == DBGrid1 && Table2->Active() && !Table2->IsEmpty() &&
        Table2->FieldByName(QStringLiteral("TipoOperacion"))->AsString().trimmed() == QLatin1String("Externa"));
}

// Keeps the key of the routing, not its rows: Pegar hands that key to the service, which therefore
// works from what the source holds when pasting. Without a routing shown, an earlier copy stays as
// it was.
void TfPRODRUTA::CopiarOperacionesyComponentes1Click(QObject*)
{
    const TClaveRutaProduccion r = RutaActual();
    if (r.CodigoArticulo.isEmpty())
        return;
    CodigoArticuloCopia = r.CodigoArticulo;
    CodigoRutaCopia = r.CodigoRuta;
    HayCopia = true;
    for (TMenuItem* m : {PegarOperacionesyComponentes1, PegarOperaciones1, PegarComponentes1})
        m->SetEnabled(true);
}

void TfPRODRUTA::Pegar(bool Operaciones, bool Componentes)
{
    const TClaveRutaProduccion destino = RutaActual();
    if (!HayCopia || destino.CodigoArticulo.isEmpty())
        return;
    // A row still being typed is dropped first in all three details, so no pending edit is left
    // over the rows the service writes. It is lost even if the paste then fails.
    for (TXOQTable* t : {Table2, Table3, Table4})
        if (t->Active() && t->State() != dsBrowse)
            t->Cancel();
    QString error;
    if (!Rutas().Pegar({CodigoArticuloCopia, CodigoRutaCopia}, destino, Operaciones, Componentes, error))
        MensajeAviso(error);
    Refrescar();
}

void TfPRODRUTA::PegarOperacionesyComponentes1Click(QObject*)
{
    Pegar(true, true);
}

void TfPRODRUTA::PegarOperaciones1Click(QObject*)
{
    Pegar(true, false);
}

void TfPRODRUTA::PegarComponentes1Click(QObject*)
{
    Pegar(false, true);
}

// One handler serves both searches, told apart by Sender. The chosen key needs three parts,
// article, route and row number: with A1, 2 and 30 from OPERCION, the header moves to routing A1/2
// and the operations to number 30. A cancelled search or a shorter key leaves the screen alone.
void TfPRODRUTA::BuscarRutaEnClick(QObject* Sender)
{
    const bool operaciones = Sender == BuscarRutaEnOperaciones1;
    if (!Buscar || Estado() != TEstadoMaestro::Consulta)
        return;
    const QVariant elegido = Buscar(operaciones ? QStringLiteral("OPERCION") : QStringLiteral("COMPONEN"), {});
    const QVariantList clave = elegido.toList();
    if (elegido.isNull() || clave.size() < 3)
        return;
    if (!Table1->Locate(QStringLiteral("CodigoArticulo;CodigoRuta"), QVariantList{clave[0], clave[1]}))
        return;
    // The header has moved, so its change is handled before the detail is searched; the row number
    // means something only within its own routing.
    RegistroCambiado();
    TXOQTable* tabla = operaciones ? Table2 : Table3;
    tabla->Locate(operaciones ? QStringLiteral("NumeroOperacion") : QStringLiteral("NumeroSecuencia"), clave[2]);
    PageControl1->setCurrentIndex(operaciones ? 0 : 1);
}

void TfPRODRUTA::pbImprimirClick(QObject*)
{
    // The route-sheet listing, preset to the routing shown, while the program has it.
    const TClaveRutaProduccion r = RutaActual();
    if (r.CodigoArticulo.isEmpty() || !TRegistroClases::Instance().TieneVentana(QStringLiteral("TfPRODLDHR")))
        return;
    TForm* listado = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODLDHR"), nullptr);
    if (!listado)
        return;
    listado->setProperty("DesdeCodigoArticulo", r.CodigoArticulo);
    listado->setProperty("HastaCodigoArticulo", r.CodigoArticulo);
    listado->setProperty("DesdeCodigoRuta", r.CodigoRuta);
    listado->setProperty("HastaCodigoRuta", r.CodigoRuta);
    listado->show();
}

void TfPRODRUTA::pbDuplicarClick(QObject*)
{
    DuplicarRuta(QStringLiteral("0"));
}

// Builds the new key in one of two ways, then lets the service copy and moves to the result. With
// UtilizarSoloRutaStd at SI the article alone is asked, the route code stays empty and
// NuevoCodigoRuta is not used; otherwise the article may be kept or searched, and the route is
// asked or taken from the parameter.
void TfPRODRUTA::DuplicarRuta(const QString& NuevoCodigoRuta)
{
    const TClaveRutaProduccion origen = RutaActual();
    if (origen.CodigoArticulo.isEmpty() || Estado() != TEstadoMaestro::Consulta)
        return;
    // Nothing is validated meanwhile; afterwards again, however it ends.
    EstaDuplicando = true;
    const auto fin = qScopeGuard([this] { EstaDuplicando = false; });
    TClaveRutaProduccion nueva{origen.CodigoArticulo, QStringLiteral("")};
    if (Rutas().ParametroProduccion(QStringLiteral("UtilizarSoloRutaStd")) == QLatin1String("SI")) {
        QString articulo = origen.CodigoArticulo;
        MensajePeticion(QStringLiteral("Introduzca el nuevo Código de Artículo"), articulo);
        nueva.CodigoArticulo = articulo.trimmed();
    } else {
        if (Confirmado(QStringLiteral("¿ Desea crear la Ruta con un nuevo Artículo ?"))) {
            const QVariant elegido = Buscar ? Buscar(QStringLiteral("ARTICULO"), {}) : QVariant();
            // A cancelled search creates nothing.
            if (elegido.isNull())
                return;
            const QVariantList clave = elegido.toList();
            // The search may answer with a list of key values or a single value; the first of the
            // list or the value itself is the article.
            nueva.CodigoArticulo = TextoValor(clave.isEmpty() ? elegido : clave.first()).trimmed();
        }
        if (NuevoCodigoRuta == QLatin1String("0")) {
            QString ruta = Rutas().MaximoCodigoRuta(nueva.CodigoArticulo);
            MensajePeticion(QStringLiteral("Introduzca el nuevo Código de Ruta"), ruta);
            nueva.CodigoRuta = ruta.trimmed();
        } else {
            nueva.CodigoRuta = NuevoCodigoRuta;
        }
    }
    QString error;
    if (!Rutas().Duplicar(origen, nueva, error)) {
        MensajeAviso(error);
        return;
    }
    // The copy was written by the service, outside Table1, so the table is read again before the
    // new key is located.
    Table1->Refresh();
    Table1->Locate(QStringLiteral("CodigoArticulo;CodigoRuta"), QVariantList{nueva.CodigoArticulo, nueva.CodigoRuta});
    RegistroCambiado();
}
