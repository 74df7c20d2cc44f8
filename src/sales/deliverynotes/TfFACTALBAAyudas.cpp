// The helpers of the delivery-note window around a line and its header: the checks as a grid
// column is left, the version pick list, the lot choice, the stock tab, the searches behind
// the header fields and grid cells, the shipping-address combo, the EDI data and the
// traceability references handed to the quality-certificate listing.
#include "sales/deliverynotes/TfFACTALBA.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace
{

// The first value of a search's answer (a list of key values); empty when nothing was chosen.
QString PrimerValor(const QVariant& Respuesta)
{
    // A null answer, an empty list and a value that is no list all come out as empty text, so
    // callers have a single test for "nothing chosen".
    return Respuesta.isNull() ? QString() : Respuesta.toList().value(0).toString();
}

// Both states hold a pending record whose fields accept SetValue; the line handlers below use this
// as their guard before they write.
bool EnEdicion(TXOQTable* Tabla)
{
    return Tabla->State() == dsEdit || Tabla->State() == dsInsert;
}

} // namespace

// Wires the handlers onto controls that must exist by now: the grid, the page control and the
// entries of m_controlesFicha.
void TfFACTALBA::CrearAyudas()
{
    pbImprimir5_CertificadosCalidad = new TButton(PanelNavegador, QStringLiteral("Certificados"));
    pbImprimir5_CertificadosCalidad->setObjectName(QStringLiteral("pbImprimir5_CertificadosCalidad"));
    pbImprimir5_CertificadosCalidad->setToolTip(QStringLiteral("Certificados de Calidad"));
    FijarAlign(pbImprimir5_CertificadosCalidad, alLeft);
    connect(pbImprimir5_CertificadosCalidad, &QPushButton::clicked, this,
            [this] { pbImprimir5_CertificadosCalidadClick(); });
    // The listing is created by class name through the registry, so this window needs none of its
    // types. An unregistered class, a missing data module or a user without access to the listing
    // ends the call silently, before any window is created.
    EmitirCertificadosCalidad = [this](const QString& Lineas, const QString& Referencias, const QString& Lotes) {
        const QString clase = QStringLiteral("TfCALILCER");
        if (!TRegistroClases::Instance().TieneVentana(clase) || !ModuloDatos ||
            !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                   QStringLiteral("Listado de Certificados de Calidad")))
            return;
        TForm* listado = TRegistroClases::Instance().CrearVentana(clase, nullptr);
        if (!listado)
            return;
        // The three texts travel as Qt properties, set before show() so that they are in place
        // when the window appears.
        listado->setProperty("LineasDocumento", Lineas);
        listado->setProperty("ReferenciasTrazabilidad", Referencias);
        listado->setProperty("NumerosLote", Lotes);
        listado->show();
    };

    // Connected after the look-up's own handler, which has written the chosen code by then.
    if (auto* moneda = qobject_cast<QComboBox*>(m_controlesFicha.value(QStringLiteral("CodigoMoneda"))))
        connect(moneda, QOverload<int>::of(&QComboBox::activated), this, [this] { EditCodigoMonedaClick(); });
    const QList<QPair<QString, QWidget*>> buscables = {
        {QStringLiteral("CodigoCliente"), EditCodigoCliente},
        {QStringLiteral("CodigoEntidad"), m_controlesFicha.value(QStringLiteral("CodigoEntidad"))},
        {QStringLiteral("CodigoSucursal"), m_controlesFicha.value(QStringLiteral("CodigoSucursal"))},
        {QStringLiteral("NumeroFacturaRectificada"), m_controlesFicha.value(QStringLiteral("NumeroFacturaRectificada"))},
        {QStringLiteral("CodigoPais"), findChild<TDBEdit*>(QStringLiteral("EditCodigoPais"))}};
    // The list is local to this method, so each handler captures its own copy of the field name. A
    // control for which EventosDe gives nothing is skipped.
    for (const auto& [campo, control] : buscables)
        if (TControlEvents* eventos = EventosDe(control))
            eventos->OnDblClick = [this, campo](QObject*) { BuscarDatosDBEdit(campo); };
    if (auto* pais = findChild<TDBEdit*>(QStringLiteral("EditCodigoPais")))
        pais->OnExit = [this](QObject*) { SalirPais(); };
    if (TControlEvents* edi = EventosDe(m_controlesFicha.value(QStringLiteral("DatosEDI"))))
        edi->OnDblClick = [this](QObject*) { EditDatosEDIDblClick(); };

    DBGrid1->OnDblClick = [this](QObject*) { DBGrid1DblClick(); };
    // The ellipsis button goes on the long-description column, and its click is what reaches
    // DBGrid1EditButtonClick.
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == QLatin1String("DescripcionAmpliada"))
            DBGrid1->Columns[i]->ButtonStyle = cbsEllipsis;
    DBGrid1->OnEditButtonClick = [this](QObject*) { DBGrid1EditButtonClick(); };
    // The text parameter is ignored: the viewer reads DescripcionAmpliada from the current row of
    // Table2, so the caller must leave the table on the line to be shown.
    MostrarTexto = [this](const QString& Titulo, const QString&) {
        TfGENEVMEM::Instancia()->VisualizarCampoTexto(Table2->DataSet(), Titulo, QStringLiteral("DescripcionAmpliada"));
    };
    // A change of these header values changes the note's totals: the header is saved as each
    // is left, so that the footer shows what the note now holds.
    for (const char* campo : {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion", "ImporteEmbalaje",
                              "ImportePortes", "PorcentajeIVAPortes", "PorcentajeRgoPortes",
                              "PorcentajeRetencionIRPF"})
        if (TControlEvents* eventos = EventosDe(m_controlesFicha.value(QLatin1String(campo))))
            eventos->OnExit = [this](QObject*) {
                // The short circuit matters: the totals are refreshed after a successful save and
                // left as they were when the save fails or the note is not in edit.
                if (Estado() == TEstadoMaestro::Edicion && GrabarDatos())
                    MostrarTotales();
            };
    // The connection belongs to the selection model the grid has at this moment. Giving the view
    // another model replaces the selection model, and the connection would have to be made again.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Actual, const QModelIndex& Anterior) { ColumnaCambiada(Actual, Anterior); });
    // MostrarStocksArticulo does nothing while its page is hidden, so the figures have to be
    // loaded when the user turns to it.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { MostrarStocksArticulo(); });
}

// The columns of features the company does not use are hidden; the default issuing warehouse
// is the current customer's.
void TfFACTALBA::AplicarParametros()
{
    // Refreshed first, because everything below is decided from what Parametros() returns.
    m_almacen->RefrescarParametros();
    const TParametrosAlmacen& p = m_almacen->Parametros();
    const bool almacenes = p.ControlAlmacenes == QLatin1String("SI");
    // Without a data module the parameter reads as empty text, which is not "SI", so the feature
    // counts as unused.
    const auto general = [](const char* Nombre) {
        return ModuloDatos ? ModuloDatos->ParamGeneralTexto(QString::fromLatin1(Nombre)) : QString();
    };
    // A column counts as used on the exact text "SI"; an empty or any other value hides it.
    AplicarColumnasLineas(p.ControlVersion == QLatin1String("SI"),
                          {{QStringLiteral("CodigoAlmacenSalida"), almacenes},
                           {QStringLiteral("NumeroLote"), p.ControlNumeroLote == QLatin1String("SI")},
                           {QStringLiteral("Ubicacion"), p.ControlUbicaciones == QLatin1String("SI")},
                           {QStringLiteral("Cantidad2"), general("CantidadUdAltVenta") == QLatin1String("SI")}});
    m_paginaAlmacen->SetTabVisible(almacenes);
    // The map holds plain widgets, so the cast finds the data-control side of the one shown; a
    // missing or different control gives null and is passed over.
    if (auto* entrada = dynamic_cast<TDataControl*>(m_controlesFicha.value(QStringLiteral("CodigoAlmacenEntrada"))))
        entrada->SetReadOnly(!almacenes);
    // The list is rebuilt on each call, which drops the earlier choice. The blank entry must stay
    // first, since index 0 is the fallback used below.
    EditCodigoAlmacenSalida->clear();
    EditCodigoAlmacenSalida->addItem(QString(), QString());
    const TSqlResult r =
        Table1->Conexion()->Execute(QStringLiteral("SELECT Codigo, Nombre FROM NALMACEN ORDER BY Codigo"));
    // Each entry shows the warehouse name and carries its code as data, which is what findData
    // looks for. If the query fails the combo keeps just the blank entry.
    if (r.ok)
        for (const auto& f : r.rows)
            EditCodigoAlmacenSalida->addItem(f.value(1).toString(), f.value(0).toString());
    if (almacenes && Table1->Active() && !Table1->IsEmpty()) {
        const QString defecto = m_almacen->CodigoAlmacenSalida(
            Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger(), QString());
        // findData gives -1 for a code that is not in the list, and max(0, -1) = 0 selects the
        // blank entry; a code found at index 3 selects 3.
        EditCodigoAlmacenSalida->setCurrentIndex(std::max(0, EditCodigoAlmacenSalida->findData(defecto)));
    }
}

// A new note takes the country's name; an existing one only when it has none.
void TfFACTALBA::SalirPais()
{
    if (Table1->State() != dsEdit && Table1->State() != dsInsert)
        return;
    TField* pais = Table1->FieldByName(QStringLiteral("Pais"));
    if (Table1->State() == dsEdit && !pais->AsString().isEmpty())
        return;
    const TSqlResult r = Table1->Conexion()->Execute(QStringLiteral("SELECT Nombre FROM PAIS WHERE Codigo = ?"),
                                                     {Table1->FieldByName(QStringLiteral("CodigoPais"))->AsString()});
    // An unknown code or a failed query leaves the name as it was.
    if (r.ok && !r.rows.isEmpty())
        pais->SetValue(r.rows[0].value(0).toString());
}

// Runs before a line is inserted, and asks about the note itself by passing 0 where
// DBGrid1EditButtonClick passes a line number. Any answer but "SI" reaches Abort(), whose
// exception stops the insertion without an error message.
void TfFACTALBA::AntesDeInsertarLinea(TDataSet*)
{
    if (!Table1->Active() || Table1->IsEmpty() ||
        !m_facturacion->EsAlbaranFacturado(Table1->FieldByName(kNumeroAlbaran)->AsInteger(), 0))
        return;
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("El albarán ya está facturado. ¿Está seguro de que quiere agregar una nueva "
                                           "línea?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        Abort();
}

// An index outside the columns, such as -1 when no cell is current, gives an empty name, which
// matches none of the columns handled in DBGrid1DblClick.
QString TfFACTALBA::CampoColumna(int Columna) const
{
    return Columna >= 0 && Columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[Columna]->FieldName : QString();
}

// Leaving a column of a line being edited runs that column's checks; a failed check keeps the
// cursor in the cell (the post runs them all again anyway).
void TfFACTALBA::ColumnaCambiada(const QModelIndex& Actual, const QModelIndex& Anterior)
{
    // Nothing is checked when there was no previous cell, when the move stayed in the same column,
    // or when no line is being edited.
    if (CursorLineasPropio() || !Anterior.isValid() || Actual.column() == Anterior.column() || !EnEdicion(Table2))
        return;
    // The check stands first so that it runs, shows its messages and writes its values even if the
    // row changed too. After a failure, a move from row 2, column 3 to column 4 of row 2 is
    // undone, while a move to row 3 stands.
    if (ComprobarColumna(CampoColumna(Anterior.column())) || Actual.row() != Anterior.row())
        return;
    SituarCursorLineas(Anterior);
}

// Shows the notice text, then the warnings, then the errors, all of them and not just the first.
// The result comes from Valida() alone, and without a data module the notice text is skipped.
bool TfFACTALBA::MostrarComprobacion(const TComprobacionLinea& Comprobacion)
{
    if (!Comprobacion.TextoAviso.trimmed().isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Albarán:"), Comprobacion.TextoAviso);
    for (const QString& aviso : Comprobacion.Avisos)
        MensajeAviso(aviso);
    for (const QString& error : Comprobacion.Errores)
        MensajeAviso(error);
    return Comprobacion.Valida();
}

// Answers true when no line is being edited, so a caller is not held back by a line that cannot
// change. DBGrid1DblClick calls it as well, after writing a value found by a search.
bool TfFACTALBA::ComprobarColumna(const QString& Columna)
{
    if (!EnEdicion(Table2))
        return true;
    QVariantMap linea = ValoresLinea();
    // A copy from before the checks, so that just the values they changed are written back. Each
    // key they change or add must therefore be the name of a field of Table2.
    const QVariantMap antes = linea;
    const TComprobacionLinea c = Servicio().ComprobarLinea(ValoresCabecera(), linea, m_lineaAnterior, Columna);
    // What the checks resolved (the customer's own article code, the article's version) goes
    // back into the line.
    for (auto it = linea.cbegin(); it != linea.cend(); ++it)
        if (antes.value(it.key()) != it.value())
            Table2->FieldByName(it.key())->SetValue(it.value());
    // The values were written back whatever the verdict, so a failed check still leaves the
    // resolved ones in the line.
    const bool valida = MostrarComprobacion(c);
    // Both helpers read the article from Table2 rather than from the local map, so they must come
    // after the write-back.
    if (Columna == QLatin1String("CodigoArticulo")) {
        CargarVersionesArticulo();
        MostrarStocksArticulo();
    }
    return valida;
}

void TfFACTALBA::CargarVersionesArticulo()
{
    if (m_almacen->Parametros().ControlVersion != QLatin1String("SI"))
        return;
    // With no current line the article is empty text, and the pick list is replaced by whatever
    // the service gives for that, instead of keeping the previous article's versions.
    const QString articulo =
        Table2->Active() && !Table2->IsEmpty() ? Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString()
                                               : QString();
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == QLatin1String("Version"))
            DBGrid1->Columns[i]->PickList = Servicio().VersionesArticulo(articulo);
}

void TfFACTALBA::MostrarStocksArticulo()
{
    // Cleared before any early return, so that figures of the previous article never stay beside
    // another one.
    for (QLabel* l : {LabelDisponible, LabelPteEnviar, LabelPteRecibir})
        l->clear();
    if (PageControl1->ActivePage() != m_paginaStocks || !Table2->Active() || Table2->IsEmpty())
        return;
    const QString articulo = Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString();
    if (articulo.isEmpty())
        return;
    // The stock figures are asked for on each call, which is why the tests above first make sure
    // that the page is showing and there is an article.
    const QString disponible = m_almacen->TextoDisponible(articulo, QStringLiteral("Venta"));
    LabelDisponible->setText(disponible);
    QPalette paleta = LabelDisponible->palette();
    // "-12" is painted red and "12" in the window's own colour. The normal colour has to be set
    // explicitly, because the label keeps the red of an earlier article otherwise.
    paleta.setColor(QPalette::WindowText,
                    disponible.startsWith(QLatin1Char('-')) ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    LabelDisponible->setPalette(paleta);
    LabelPteEnviar->setText(m_almacen->TextoPteEnviar(articulo));
    LabelPteRecibir->setText(m_almacen->TextoPteRecibir(articulo));
}

// ---------------------------------------------------------------------------------------------
// Lots and grid searches

bool TfFACTALBA::SeleccionarNumerosLote()
{
    // False means that the fields of the line in the grid were left as they were: no line in edit,
    // no lot chosen, or a split that failed.
    if (!EnEdicion(Table2))
        return false;
    QVariantMap linea = ValoresLinea();
    const QList<QPair<QString, double>> lotes = Servicio().ElegirLotes(linea);
    if (lotes.isEmpty())
        return false;
    // A single lot fits in the line itself: its number and quantity go into the fields, and the
    // line stays in edit for the user to post.
    if (lotes.size() == 1) {
        Table2->FieldByName(QStringLiteral("NumeroLote"))->SetValue(lotes[0].first);
        Table2->FieldByName(QStringLiteral("Cantidad"))->SetValue(lotes[0].second);
        return true;
    }
    // Several lots: the line being entered gives way to one line per lot, all saved together.
    // The new lines get movements of their own, never those of the line they came from.
    const int numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
    for (const char* campo : {"NumeroMovimiento", "NumeroMovimientoEntrada"})
        linea.remove(QString::fromLatin1(campo));
    QString error;
    CalcularLinea(linea, ValoresCabecera());
    const int original = Table2->State() == dsEdit ? m_lineaAnterior.value("Linea").toInt() : 0;
    const QList<int> nuevas = Servicio().DividirEnLotes(numero, linea, lotes, error, original);
    // An empty list is the sign of failure, with the reason in error; the line being entered stays
    // in edit.
    if (nuevas.isEmpty()) {
        MensajeAviso(error);
        return false;
    }
    // The new lines were written by the service and not through Table2, so the table has to be
    // reopened to show them; it is given the last of the new line numbers.
    ReabrirLineas(nuevas.constLast());
    return true;
}

void TfFACTALBA::DBGrid1DblClick()
{
    // A header that is being edited or inserted blocks the grid searches: they need a note in
    // browse state.
    if (!Table2->Active() || Table1->State() != dsBrowse)
        return;
    try {
        // Edit() can be refused with an exception; the double click then ends quietly, before any
        // search opens.
        if (!EnEdicion(Table2))
            Table2->Edit();
    } catch (const std::exception&) {
        return;
    }
    const QString campo = CampoColumna(DBGrid1->SelectedIndex());
    if (campo == QLatin1String("NumeroLote")) {
        SeleccionarNumerosLote();
        return;
    }
    // The column decides the table to search. An article cell containing "OT:" goes to ORDENF,
    // otherwise to ARTICULO. Other columns leave the name empty and have no search, though the
    // line is already in edit.
    QString tabla;
    if (campo == QLatin1String("CodigoArticulo"))
        tabla = Table2->FieldByName(campo)->AsString().contains(QLatin1String("OT:")) ? QStringLiteral("ORDENF")
                                                                                      : QStringLiteral("ARTICULO");
    else if (campo == QLatin1String("CodigoAlmacenSalida"))
        tabla = QStringLiteral("NALMACEN");
    else if (campo == QLatin1String("Ubicacion"))
        tabla = QStringLiteral("UBICCION");
    if (tabla.isEmpty())
        return;
    const QString valor = PrimerValor(m_almacen->BuscarRegistro(tabla, QString()));
    if (valor.isEmpty())
        return;
    // The search returns the bare number, so a choice of 123 in ORDENF is stored as "OT:123"; the
    // prefix also sends the next double click to the same table.
    Table2->FieldByName(campo)->SetValue(tabla == QLatin1String("ORDENF") ? QStringLiteral("OT:") + valor : valor);
    // A value set by code does not leave the column, so ColumnaCambiada would not run its checks
    // here. The result is not needed, as the cursor is still in the cell.
    ComprobarColumna(campo);
}

void TfFACTALBA::DBGrid1EditButtonClick()
{
    // An empty table is accepted while its first line is being inserted, since there is a pending
    // record to write to.
    if (!Table2->Active() || (Table2->IsEmpty() && !EnEdicion(Table2)))
        return;
    const QString titulo = QStringLiteral("Artículo ") + Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString() +
                           QStringLiteral(" - Descripción Ampliada");
    TField* ampliada = Table2->FieldByName(QStringLiteral("DescripcionAmpliada"));
    // An invoiced line that is just being browsed gets the viewer instead of the editor. The
    // question is put for this line's number, not for the whole note.
    if (Table2->State() == dsBrowse &&
        m_facturacion->EsAlbaranFacturado(Table1->FieldByName(kNumeroAlbaran)->AsInteger(),
                                          Table2->FieldByName(QStringLiteral("Linea"))->AsInteger())) {
        MostrarTexto(titulo, ampliada->AsString());
        return;
    }
    try {
        if (!EnEdicion(Table2))
            Table2->Edit();
    } catch (const std::exception&) {
        return;
    }
    const QVariant texto = EditarTexto(titulo, ampliada->AsString());
    // A null answer keeps the description; any other, even empty text, replaces it. The change
    // stays pending until the line is posted.
    if (!texto.isNull())
        ampliada->SetValue(texto.toString());
}

// ---------------------------------------------------------------------------------------------
// Header searches and the shipping address

void TfFACTALBA::BuscarDatosDBEdit(const QString& Campo)
{
    // The header must be in edit before the search opens, so that the chosen value has a record to
    // go into. If the search is cancelled, the header remains in edit.
    if (!Table1->Active() || !EditarCabecera())
        return;
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    if (Campo == QLatin1String("CodigoCliente")) {
        const QString codigo = PrimerValor(m_almacen->BuscarRegistro(QStringLiteral("CLIENTE"), QString()));
        if (!codigo.isEmpty()) {
            // Choosing from the search does not leave the control, so SalirCliente is called by
            // hand, once the field and the visible text both hold the new code.
            Table1->FieldByName(Campo)->SetValue(codigo.toInt());
            EditCodigoCliente->setText(codigo);
            SalirCliente();
        }
    } else if (Campo == QLatin1String("CodigoEntidad") || Campo == QLatin1String("CodigoSucursal")) {
        // Bank and branch form one key: a search from either field fills both from the same row,
        // so the two cannot come from different banks.
        const QVariantList banco = m_almacen->BuscarRegistro(QStringLiteral("ENTIDAD"), QString()).toList();
        if (!banco.isEmpty()) {
            Table1->FieldByName(QStringLiteral("CodigoEntidad"))->SetValue(banco.value(0));
            Table1->FieldByName(QStringLiteral("CodigoSucursal"))->SetValue(banco.value(1));
        }
    } else if (Campo == QLatin1String("CodigoDireccionEnvio")) {
        // The customer code is a number read from the header: the condition holds no typed text.
        const QVariantList direccion =
            m_almacen
                ->BuscarRegistro(QStringLiteral("DIRCCION"),
                                 QStringLiteral("CodigoCliente = %1 AND Tipo = 'Envio'").arg(cliente))
                .toList();
        // The address code is the third key value of the answer. It goes through
        // AsignarDireccionEnvio and is not written straight to the field.
        if (!direccion.isEmpty())
            AsignarDireccionEnvio(direccion.value(2).toString());
    } else if (Campo == QLatin1String("NumeroFacturaRectificada")) {
        const QString factura = PrimerValor(m_almacen->BuscarRegistro(
            QStringLiteral("FACTURA"), QStringLiteral("CodigoCliente = %1").arg(cliente)));
        if (!factura.isEmpty()) {
            TField* f = Table1->FieldByName(Campo);
            // The field holds a comma-separated list. With "101,102", choosing 105 passes
            // "101,102,105" to the normaliser, and choosing 102 changes nothing. Skipping empty
            // parts lets an empty field start the list without a leading comma.
            const QStringList actuales = f->AsString().split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (!actuales.contains(factura))
                f->SetValue(TServicioAlbaranes::NormalizarFacturaRectificada(
                    (actuales + QStringList{factura}).join(QLatin1Char(',')), false));
        }
    } else if (Campo == QLatin1String("CodigoPais")) {
        // Just the code is set here; the country's name follows from SalirPais when the control is
        // left.
        const QString pais = PrimerValor(m_almacen->BuscarRegistro(QStringLiteral("PAIS"), QString()));
        if (!pais.isEmpty())
            Table1->FieldByName(Campo)->SetValue(pais);
    }
}

QList<QPair<QString, QString>> TfFACTALBA::DireccionesEnvio(int CodigoCliente)
{
    return Servicio().DireccionesEnvio(CodigoCliente);
}

// An empty map means that the service could not copy the address, so callers test for emptiness.
QVariantMap TfFACTALBA::DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion)
{
    QVariantMap direccion;
    return Servicio().CopiarDireccionEnvio(CodigoCliente, CodigoDireccion, direccion) ? direccion : QVariantMap();
}

void TfFACTALBA::EditDatosEDIDblClick()
{
    if (!EditarCabecera())
        return;
    TField* campo = Table1->FieldByName(QStringLiteral("DatosEDI"));
    // The first argument names the expected keys, one per line and ending in "=", while the second
    // is the text now in the field. A null answer leaves that text alone.
    const QVariant datos = EditarLineas(QStringLiteral("Matricula=\r\nFechaLlegada=\r\nHoraLlegada="), campo->AsString(),
                                        QString(), QStringLiteral("Datos EDI"));
    if (!datos.isNull())
        campo->SetValue(datos.toString());
}

// ---------------------------------------------------------------------------------------------
// Quality certificates

void TfFACTALBA::pbImprimir5_CertificadosCalidadClick(QObject*)
{
    // A current line is required as well as a note, because an answer other than "SI" works from
    // that line.
    if (!Table1->Active() || Table1->IsEmpty() || !Table2->Active() || Table2->IsEmpty())
        return;
    const int numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    QString lineas, referencias, lotes = QStringLiteral("Todos");
    const auto clave = [numero](const QVariant& linea) {
        return QString::number(numero) + QLatin1Char('/') + linea.toString() + QLatin1Char(',');
    };
    // Read from the database and not by walking Table2, which would move the user's cursor. Both
    // the full issue and the fallback by lots use these rows.
    const TSqlResult r = Table1->Conexion()->Execute(
        QStringLiteral("SELECT Linea, CodigoArticulo, NumeroLote FROM LALBARAN WHERE NumeroAlbaran = ? ORDER BY Linea"),
        {numero});
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿Desea emitir todos los Certificados de Calidad del albarán actual?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI")) {
        lineas = clave(Table2->FieldByName(QStringLiteral("Linea"))->Value());
        referencias = Servicio().ReferenciasTrazabilidad(cliente,
                                                         Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString(),
                                                         Table2->FieldByName(QStringLiteral("NumeroLote"))->AsString());
    } else {
        // Each article and lot is traced once, in sorted order.
        QMap<QString, QPair<QString, QString>> pares;
        // The key joins article and lot, each padded or cut to 20 characters, so the map sorts by
        // article and then by lot. Lines A/L1, A/L1 and A/L2 give two pairs to trace, while lineas
        // still lists all three lines.
        for (const auto& f : r.rows) {
            const QString articulo = f.value(1).toString(), lote = f.value(2).toString();
            pares.insert(articulo.leftJustified(20, QLatin1Char(' '), true) + QLatin1Char(';') +
                             lote.leftJustified(20, QLatin1Char(' '), true),
                         qMakePair(articulo, lote));
            lineas += clave(f.value(0));
        }
        QStringList partes;
        for (const auto& [articulo, lote] : std::as_const(pares)) {
            const QString texto = Servicio().ReferenciasTrazabilidad(cliente, articulo, lote);
            // Untraced pairs are left out, so the joined text has no blank lines and is empty
            // exactly when nothing was traced.
            if (!texto.isEmpty())
                partes << texto;
        }
        referencias = partes.join(kCRLF);
    }
    if (referencias.isEmpty()) {
        // Nothing to trace: the certificates go by the lots of the note's lines.
        lineas.clear();
        referencias = QStringLiteral("Todos");
        QStringList conLote;
        for (const auto& f : r.rows)
            if (!f.value(2).toString().isEmpty()) {
                lineas += clave(f.value(0));
                conLote << f.value(2).toString();
            }
        // Lots L2, L1, L2 are handed over as L1, L2, while lineas keeps the keys of all three
        // lines.
        conLote.removeDuplicates();
        std::sort(conLote.begin(), conLote.end());
        lotes = conLote.join(kCRLF);
    }
    // The hook is a replaceable member, so it is tested before the call; calling an empty function
    // object would throw.
    if (EmitirCertificadosCalidad)
        EmitirCertificadosCalidad(lineas, referencias, lotes);
}
