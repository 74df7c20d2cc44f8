/*
 * Runs the window that edits the packing list of one delivery note: the LPACKING rows in a grid,
 * under a header read from ALBARAN. MostrarAlbaran is the way in for a note; it loads m_albaran,
 * sets m_numero and narrows Table1 to that note, and the commands then work on those three.
 * Packing rules, line gaps and automatic generation are left to m_lista, weights to the invoicing
 * module. After a Table1 refresh, Restringir must run again to set the range and drop the cached
 * line texts. Other windows are opened through AbrirVentana, with presets taken from the note
 * shown.
 */
#include "sales/deliverynotes/TfFACTEMPA.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/deliverynotes/TfFACTEMPALista.h"
#include "sales/deliverynotes/TfFACTLETQ.h"
#include "sales/deliverynotes/TfFACTLPAQ.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <utility>

// Number a caller leaves here before creating the window. The constructor takes it once and puts
// it back to 0, and 0 means that no note was asked for.
int TfFACTEMPA::NumeroAlbaranEmpaque = 0;

namespace
{
const QString kContenido = QStringLiteral("Contenido");
const QString kDescripcionContenedor = QStringLiteral("DescripcionContenedor");
const QString kDescripcionEnvase = QStringLiteral("DescripcionEnvase");
const QStringList kNumerosEtiqueta = {QStringLiteral("NumeroEtiquetaContenedor"), QStringLiteral("NumeroEtiquetaEnvase"),
                                      QStringLiteral("NumeroEtiquetaArticulo")};

// The order of this list matters. The delegate reads the delivery-note line from column 0, and
// AntesDeInsertar moves the selection to column 0 for a new row, so LineaAlbaran has to stay
// first.
QList<TColumnaMaestro> Columnas()
{
    const std::pair<const char*, const char*> c[] = {
        {"LineaAlbaran", "L.Alb"},
        {"Contenido", "Contenido"},
        {"Cantidad", "Cantidad"},
        {"NumeroEnvaseContenedor", "N.Cont"},
        {"DescripcionContenedor", "Contenedor"},
        {"PesoEnvaseContenedor", "Peso C"},
        {"MedidasEnvaseContenedor", "Medidas Contenedor"},
        {"NumeroEnvase", "N.Env"},
        {"DescripcionEnvase", "Envase"},
        {"PesoEnvase", "Peso E"},
        {"MedidasEnvase", "Medidas Envase"},
        {"PesoNeto", "P.Neto"},
        {"PesoBrutoConEnvase", "P.Bruto Env"},
        {"PesoBrutoConContenedor", "P.Bruto Cont"},
        {"CantidadEtiqContenedor", "Etq.Cont"},
        {"CantidadEtiqEnvase", "Etq.Env"},
        {"CantidadEtiqArticulo", "Etq.Art"},
        {"NumeroEtiquetaContenedor", "N.Etq.Cont"},
        {"NumeroEtiquetaEnvase", "N.Etq.Env"},
        {"NumeroEtiquetaArticulo", "N.Etq.Art"},
    };
    QList<TColumnaMaestro> columnas;
    // The last value is true for Contenido alone, the one column whose field CrearCampos adds as
    // calculated instead of taking it from LPACKING or a lookup.
    for (const auto& [campo, titulo] : c)
        columnas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo), {}, false,
                         QLatin1String(campo) == QLatin1String("Contenido")});
    return columnas;
}

// The rule of the packing list a grid column applies when it is left.
QString ReglaColumna(const QString& Campo)
{
    // The two description columns are lookups on a container or packaging code, so leaving them
    // maps to a rule with a name of its own.
    if (Campo == kDescripcionContenedor)
        return QStringLiteral("Contenedor");
    if (Campo == kDescripcionEnvase)
        return QStringLiteral("Envase");
    // For these columns the rule has the same name as the field. Any other column gives an empty
    // string, which ComprobarColumna takes as having no rule to apply.
    static const QStringList propias = {QStringLiteral("LineaAlbaran"), QStringLiteral("Cantidad"),
                                        QStringLiteral("NumeroEnvaseContenedor"), QStringLiteral("NumeroEnvase")};
    return propias.contains(Campo) ? Campo : QString();
}

// Formats with the Spanish separators whatever the locale of the workstation: 12345.5 becomes
// "12.345,50". A null or missing value converts to 0 and shows as "0,00".
QString NumeroDosDecimales(const QVariant& v)
{
    return QLocale(QLocale::Spanish).toString(v.toDouble(), 'f', 2);
}

// The content column shows the row's delivery-note line; the label numbers are drawn grey,
// their first line only ("..." when there are more).
class TDelegadoEmpaque : public TDelegadoRejilla
{
public:
    TDelegadoEmpaque(TfFACTEMPA* Ventana, TRejillaMaestro* Rejilla) : TDelegadoRejilla(Rejilla), m_ventana(Ventana) {}
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option first; the code below then replaces only the text and
        // colour of the columns that need it.
        TDelegadoRejilla::initStyleOption(option, index);
        TRejillaMaestro* rejilla = m_ventana->DBGrid1;
        const QString campo = rejilla->Columns[index.column()]->FieldName;
        if (campo == kContenido) {
            // The text is looked up from the line number shown in column 0 of the same row. It
            // goes through the window's Contenido, whose cache keeps repaints from asking m_lista
            // again for a line already seen.
            option->text = m_ventana->Contenido(rejilla->TextoCelda(index.row(), rejilla->Columns[0]).toInt());
        } else if (kNumerosEtiqueta.contains(campo)) {
            // Accepts both CRLF and LF between the numbers. A cell holding "101", a line break and
            // "102" is drawn as "101...", while a single number is drawn unchanged. Only the
            // drawing is shortened; the stored value keeps all its lines.
            const QStringList lineas = index.data(Qt::DisplayRole).toString().split(QRegularExpression("\r?\n"));
            option->text = lineas.size() > 1 ? lineas.first() + QStringLiteral("...") : lineas.value(0);
            option->palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
        }
    }

private:
    TfFACTEMPA* m_ventana;
};
} // namespace

TfFACTEMPA::TfFACTEMPA(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfFACTEMPA"), QStringLiteral("LPACKING"), kNumeroAlbaran,
                       TTipoClave::Entero32, Columnas(), parent)
{
    Textos = {QStringLiteral("Introducción de Lista de Empaque"),
              QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el dato "
                             "introducido no es válido !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    // The shared module is used when there is one. Otherwise the window creates its own and keeps
    // it in the unique_ptr, so m_facturacion is a plain pointer that must never be deleted.
    m_facturacion = MDFacturacion();
    if (!m_facturacion) {
        m_facturacionPropia = std::make_unique<TMDFacturacion>(nullptr, db);
        m_facturacion = m_facturacionPropia.get();
    }
    // Same choice for the stock module. Both pointers have to be set before m_lista is created,
    // because they are dereferenced there.
    m_almacen = MDAlmacen();
    if (!m_almacen) {
        m_almacenPropio = std::make_unique<TMDAlmacen>(nullptr, db);
        m_almacen = m_almacenPropio.get();
    }
    m_lista = std::make_unique<TListaEmpaque>(db, *m_facturacion, *m_almacen);
    // The commands open their windows through this callable and not by calling Abrir directly, so
    // assigning another one redirects them all.
    AbrirVentana = [this](const QString& Clase, const QVariantMap& Presets) { Abrir(Clase, Presets); };

    CrearCampos();
    CrearCabecera();
    CrearBotones();
    // The delegate and the dataset handlers below need the grid, the extra fields and the buttons,
    // so they are attached after the three Crear calls and before Iniciar.
    DBGrid1->setItemDelegate(new TDelegadoEmpaque(this, DBGrid1));
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DobleClickRejilla(); });
    Table1->DataSet()->BeforeInsert = [this](TDataSet* ds) { AntesDeInsertar(ds); };
    // A handler already set on AfterPost is kept and called first, so the work of this window is
    // added to it instead of replacing it.
    const auto despuesMaestro = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesMaestro](TDataSet* ds) {
        if (despuesMaestro)
            despuesMaestro(ds);
        DespuesDeGrabarFila(ds);
    };
    Table1->DataSet()->AfterDelete = [this](TDataSet*) {
        // The cached texts are dropped at once, but the weights wait for the next turn of the
        // event loop. With this as the timer's context, the call is cancelled if the window is
        // destroyed before then.
        m_contenidos.clear();
        // The deletion is still finishing: the list is read again once it is over.
        if (pbTotales->isChecked())
            QTimer::singleShot(0, this, [this] { RecalcularPesos(); });
    };
    Iniciar();

    // The number is copied and cleared at once, so that the next window created does not open on
    // the same note by accident.
    int numero = NumeroAlbaranEmpaque;
    NumeroAlbaranEmpaque = 0;
    // Without a requested number the window starts on the lowest one in ALBARAN. MIN over an empty
    // table gives a null, which converts to 0, and then no note is shown and no warning appears.
    if (numero == 0 && db)
        numero = LeerFilaMapa(db->Conexion(), QStringLiteral("SELECT MIN(NumeroAlbaran) AS Primero FROM ALBARAN"), {})
                     .value(QStringLiteral("Primero"))
                     .toInt();
    if (numero != 0)
        MostrarAlbaran(numero);
    EditRango->setFocus(Qt::OtherFocusReason);
}

TfFACTEMPA::~TfFACTEMPA()
{
    // These handlers capture this and use members such as m_lista and m_contenidos, which no
    // longer exist once the destructor has finished. Clearing them keeps a late dataset event, for
    // example while the table closes, from calling into a window that is gone.
    Table1->DataSet()->BeforeInsert = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
    Table1->DataSet()->AfterDelete = nullptr;
    Table1->DataSet()->OnCalcFields = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void TfFACTEMPA::CrearCampos()
{
    // One ENVASE table serves both lookup fields. They differ only in the LPACKING column that
    // gives the key: CodigoEnvaseContenedor finds the container's Descripcion, CodigoEnvase that
    // of the packaging.
    TablaEnvase = new TXOQTable(this);
    TablaEnvase->SetName(QStringLiteral("TablaEnvase"));
    TablaEnvase->SetTableName(QStringLiteral("ENVASE"));
    for (const auto& [campo, clave] : {std::pair{kDescripcionContenedor, QStringLiteral("CodigoEnvaseContenedor")},
                                       std::pair{kDescripcionEnvase, QStringLiteral("CodigoEnvase")}}) {
        TField* f = Table1->DataSet()->AddField(campo, ftString, 40, fkLookup);
        f->LookupDataSet = TablaEnvase->DataSet();
        f->KeyFields = clave;
        f->LookupKeyFields = QStringLiteral("Codigo");
        f->LookupResultField = QStringLiteral("Descripcion");
    }
    Table1->DataSet()->AddField(kContenido, ftString, 80, fkCalculated);
    // The calculated field and the grid delegate share the Contenido method and therefore its
    // cache, so both show the same text for a line.
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) {
        ds->FieldByName(kContenido)->SetValue(Contenido(ds->FieldByName(QStringLiteral("LineaAlbaran"))->AsInteger()));
    };
}

void TfFACTEMPA::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    EditRango = new QSpinBox(panel);
    EditRango->setObjectName(QStringLiteral("EditRango"));
    // The range is left fully open so that the spin box does not cut or correct a typed number.
    // Whether the note exists is decided by MostrarAlbaran against ALBARAN.
    EditRango->setRange(INT_MIN, INT_MAX);
    // With tracking off, typing 1234 reports one change when the entry is finished. Otherwise 1,
    // 12 and 123 would be searched for as well, with a warning for each that does not exist.
    EditRango->setKeyboardTracking(false);
    EditRango->installEventFilter(this);
    // The mouse events over the digits go to the inner line edit and not to the spin box, so the
    // filter is needed on both to catch the double click that opens the search.
    EditRango->findChild<QLineEdit*>()->installEventFilter(this);
    connect(EditRango, &QSpinBox::valueChanged, this, [this](int v) {
        // MostrarAlbaran itself writes to this box; the flag keeps that write from calling it
        // again.
        if (!m_cambiando)
            MostrarAlbaran(v);
    });
    rejilla->addWidget(new QLabel(QStringLiteral("Nº Albarán"), panel), 0, 0);
    rejilla->addWidget(EditRango, 0, 1);
    int n = 0;
    const auto etiqueta = [&](QLabel*& l, const char* nombre, const QString& titulo) {
        l = new QLabel(panel);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setFrameShape(QFrame::StyledPanel);
        // Lays out four caption and value pairs per row, starting at column 2 because the note
        // number takes 0 and 1. The sixth label has n = 5, so it goes to row 1 with its caption in
        // column 4 and its value in column 5.
        const int fila = n / 4, columna = 2 + (n % 4) * 2;
        rejilla->addWidget(new QLabel(titulo, panel), fila, columna);
        rejilla->addWidget(l, fila, columna + 1);
        ++n;
    };
    etiqueta(EditFecha, "EditFecha", QStringLiteral("Fecha"));
    etiqueta(EditSuPedido, "EditSuPedido", QStringLiteral("Su Pedido"));
    etiqueta(EditCodigoCliente, "EditCodigoCliente", QStringLiteral("Cliente"));
    etiqueta(EditNombre, "EditNombre", QString());
    etiqueta(EditTipoEmbalaje, "EditTipoEmbalaje", QStringLiteral("T. Embalaje"));
    etiqueta(EditPesoNeto, "EditPesoNeto", QStringLiteral("P. Neto"));
    etiqueta(EditPesoBruto, "EditPesoBruto", QStringLiteral("P. Bruto"));
    etiqueta(EditNumeroBultos, "EditNumeroBultos", QStringLiteral("Bultos"));
    etiqueta(EditVolumen, "EditVolumen", QStringLiteral("Volumen"));
    auto* edi = new QGroupBox(QStringLiteral("EDI"), panel);
    edi->setObjectName(QStringLiteral("GrupoEDI"));
    auto* botonesEdi = new QHBoxLayout(edi);
    const auto boton = [&](QPushButton*& b, const char* nombre, const QString& titulo, const QString& ayuda,
                           void (TfFACTEMPA::*accion)(QObject*)) {
        b = new TButton(edi, titulo);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(ayuda);
        // The click slots share the signature of a handler with a sender, so the member pointer is
        // called with nullptr. An action connected here must not rely on its argument.
        connect(b, &QPushButton::clicked, this, [this, accion] { (this->*accion)(nullptr); });
        botonesEdi->addWidget(b);
    };
    boton(pbExportar_EDI, "pbExportar_EDI", QStringLiteral("Mensaje"),
          QStringLiteral("Generar Mensaje EDI de expedición en formato AVIEXP/DESADV"), &TfFACTEMPA::pbExportar_EDIClick);
    boton(pbImprimir2_AlbaranEDI, "pbImprimir2_AlbaranEDI", QStringLiteral("Albarán"),
          QStringLiteral("Imprimir el Albaran EDI"), &TfFACTEMPA::pbImprimir2_AlbaranEDIClick);
    boton(pbImprimir6_AvisoTransportista, "pbImprimir6_AvisoTransportista", QStringLiteral("Aviso"),
          QStringLiteral("Imprimir el Aviso a Transportista"), &TfFACTEMPA::pbImprimir6_AvisoTransportistaClick);
    boton(pb_FTP, "pb_FTP", QStringLiteral("ftp"), QStringLiteral("Consulta del Buzón FTP"), &TfFACTEMPA::pb_FTPClick);
    // The EDI windows belong to the EDI area: while this installation lacks one, its button
    // stays disabled, as the menu leaves the commands of absent windows.
    const std::pair<QPushButton*, const char*> ventanasEdi[] = {{pbExportar_EDI, "TfODETEDES"},
                                                                {pbImprimir2_AlbaranEDI, "TfODETLALB"},
                                                                {pbImprimir6_AvisoTransportista, "TfODETLAVI"},
                                                                {pb_FTP, "TfODETCFTP"}};
    for (const auto& [b, clase] : ventanasEdi)
        b->setEnabled(TRegistroClases::Instance().TieneVentana(QString::fromLatin1(clase)));
    // The labels end at column 9 and fill three rows, so the EDI group takes column 10 over those
    // same three rows. More labels per row or a tenth label would call for new positions here.
    rejilla->addWidget(edi, 0, 10, 3, 1);
    // The cast requires the body's layout to be a QVBoxLayout. Position 0 puts the header above
    // what is already there.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->insertWidget(0, panel);
}

void TfFACTEMPA::CrearBotones()
{
    const auto boton = [this](QPushButton*& b, const char* nombre, const QString& titulo, const QString& ayuda,
                              void (TfFACTEMPA::*accion)(QObject*)) {
        b = new TButton(PanelControl, titulo);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(ayuda);
        connect(b, &QPushButton::clicked, this, [this, accion] { (this->*accion)(nullptr); });
        FijarAlign(b, alLeft);
    };
    boton(pbTotales, "pbTotales", QStringLiteral("Pesos"),
          QStringLiteral("Activar/Desactivar el Cálculo de Pesos y Etiquetas"), &TfFACTEMPA::pbTotalesClick);
    // This button is a switch, not a single action: while it stays pressed, saving or deleting a
    // row also recalculates the weights.
    pbTotales->setCheckable(true);
    boton(pbAplicar, "pbAplicar", QStringLiteral("Generar"), QStringLiteral("Generar Lista de Empaque Automaticamente"),
          &TfFACTEMPA::pbAplicarClick);
    boton(pbImprimir, "pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir la lista de empaque actual"),
          &TfFACTEMPA::pbImprimirClick);
    boton(pbImprimir3_EtiquetasContenedor, "pbImprimir3_EtiquetasContenedor", QStringLiteral("Etq.Cont"),
          QStringLiteral("Listar Etiquetas de Contenedor"), &TfFACTEMPA::pbImprimir3_EtiquetasContenedorClick);
    boton(pbImprimir4_EtiquetasEnvase, "pbImprimir4_EtiquetasEnvase", QStringLiteral("Etq.Env"),
          QStringLiteral("Listar Etiquetas de Envase"), &TfFACTEMPA::pbImprimir4_EtiquetasEnvaseClick);
    boton(pbImprimir5_EtiquetasArticulo, "pbImprimir5_EtiquetasArticulo", QStringLiteral("Etq.Art"),
          QStringLiteral("Listar Etiquetas de Articulo"), &TfFACTEMPA::pbImprimir5_EtiquetasArticuloClick);
}

// ---------------------------------------------------------------------------------------------
// The delivery note shown

bool TfFACTEMPA::MostrarAlbaran(int Numero)
{
    // Without a database the map stays empty, and the case is handled like a note that does not
    // exist.
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    const QVariantMap albaran =
        db ? LeerFilaMapa(db->Conexion(), QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"), {Numero})
           : QVariantMap();
    // Set around the setValue calls below, because a changed value emits valueChanged, whose slot
    // would start this method again from inside itself.
    m_cambiando = true;
    if (albaran.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ No existe el albarán."));
        // On failure the box returns to the number shown before. m_numero, m_albaran, the header
        // and the rows have not been touched yet, so the window goes on with the former note.
        EditRango->setValue(m_numero);
        m_cambiando = false;
        EditRango->setFocus(Qt::OtherFocusReason);
        return false;
    }
    EditRango->setValue(Numero);
    m_cambiando = false;
    // Number and record are stored before the two calls below, since MostrarCabecera reads
    // m_albaran and Restringir reads m_numero.
    m_numero = Numero;
    m_albaran = albaran;
    MostrarCabecera();
    Restringir();
    return true;
}

void TfFACTEMPA::MostrarCabecera()
{
    // The labels are filled from m_albaran, not from the table, so a caller that has changed
    // ALBARAN must load the record again first. A missing column gives an empty text, or "0,00"
    // for the numeric labels.
    const auto t = [this](const char* c) { return m_albaran.value(QString::fromLatin1(c)); };
    EditFecha->setText(t("Fecha").toDate().toString(QStringLiteral("dd/MM/yyyy")));
    EditSuPedido->setText(t("SuPedido").toString());
    EditCodigoCliente->setText(t("CodigoCliente").toString());
    EditNombre->setText(t("Nombre").toString());
    EditTipoEmbalaje->setText(t("TipoEmbalaje").toString());
    EditPesoNeto->setText(NumeroDosDecimales(t("PesoNeto")));
    EditPesoBruto->setText(NumeroDosDecimales(t("PesoBruto")));
    EditNumeroBultos->setText(NumeroDosDecimales(t("NumeroBultos")));
    EditVolumen->setText(NumeroDosDecimales(t("Volumen")));
    // The kind of label depends on the note, so the label buttons are evaluated again whenever the
    // header is.
    HabilitarEtiquetas();
}

// Gives the class name of the window that prints the labels of a level: the Odette one if the note
// uses that type at this level, the plain one otherwise. It is empty when there is no database or
// no note.
QString TfFACTEMPA::ListadoEtiquetas(TNivelEtiqueta Nivel)
{
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    if (!db || m_numero == 0)
        return {};
    TEtiquetasOdette odette(db, *m_almacen);
    return odette.TipoEtiqueta(m_numero, Nivel) == QLatin1String("Odette") ? QStringLiteral("TfODETLETI")
                                                                          : QStringLiteral("TfFACTLETQ");
}

void TfFACTEMPA::HabilitarEtiquetas()
{
    const std::pair<QPushButton*, TNivelEtiqueta> botones[] = {
        {pbImprimir3_EtiquetasContenedor, TNivelEtiqueta::Contenedor},
        {pbImprimir4_EtiquetasEnvase, TNivelEtiqueta::Envase},
        {pbImprimir5_EtiquetasArticulo, TNivelEtiqueta::Articulo}};
    // The three levels are checked separately, since a note may use Odette labels for one of them
    // and plain labels for another. A button is enabled only if the window for its own type is
    // registered.
    for (const auto& [boton, nivel] : botones)
        if (boton)
            boton->setEnabled(TRegistroClases::Instance().TieneVentana(ListadoEtiquetas(nivel)));
}

void TfFACTEMPA::Restringir()
{
    m_contenidos.clear();
    // Both limits hold only the note number, the first part of the key, so the range covers all
    // the Linea values of that note.
    if (Table1->Active() && m_numero != 0)
        Table1->SetRange({m_numero}, {m_numero});
}

bool TfFACTEMPA::event(QEvent* Evento)
{
    // Lets another window choose the note after this one has been created, by setting a
    // NumeroAlbaran property, which is how Abrir hands over its presets. A value of 0 is ignored,
    // and the event still goes on to the base class.
    if (Evento->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(Evento)->propertyName() == "NumeroAlbaran") {
        const int numero = property("NumeroAlbaran").toInt();
        if (numero != 0)
            MostrarAlbaran(numero);
    }
    return TfMaestroRejilla::event(Evento);
}

bool TfFACTEMPA::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == DBGrid1 && Evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        // The plain Insert key opens a line at the cursor instead of adding one at the end.
        // Returning true consumes the key, so the grid does not act on it as well.
        if (tecla->key() == Qt::Key_Insert && tecla->modifiers() == Qt::NoModifier) {
            InsertarLineaEnMedio();
            return true;
        }
    }
    // The parent test covers the line edit inside the spin box. The event is consumed even when
    // the search is closed without a choice, so the double click does not also select the digits.
    if (Evento->type() == QEvent::MouseButtonDblClick && (Objeto == EditRango || Objeto->parent() == EditRango)) {
        const QVariantList clave = BuscarRegistro(QStringLiteral("ALBARAN"), 0).toList();
        if (!clave.isEmpty())
            MostrarAlbaran(clave.first().toInt());
        return true;
    }
    return TfMaestroRejilla::eventFilter(Objeto, Evento);
}

QString TfFACTEMPA::Contenido(int LineaAlbaran)
{
    // The iterator tells a line not yet looked up from one whose text is empty, so empty answers
    // are cached too. A change that can alter the texts has to clear m_contenidos, as Restringir
    // and the handlers for saving and deleting do.
    const auto it = m_contenidos.constFind(LineaAlbaran);
    if (it != m_contenidos.cend())
        return it.value();
    const QString texto = m_numero ? m_lista->Contenido(m_numero, LineaAlbaran) : QString();
    m_contenidos.insert(LineaAlbaran, texto);
    return texto;
}

// ---------------------------------------------------------------------------------------------
// Rows

void TfFACTEMPA::AntesDeInsertar(TDataSet*)
{
    // A packing row needs a delivery note to belong to, so with no database or an empty ALBARAN
    // the insertion is stopped by Abort before the table changes state.
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    if (!db || LeerFilaMapa(db->Conexion(), QStringLiteral("SELECT TOP 1 NumeroAlbaran FROM ALBARAN"), {}).isEmpty()) {
        MensajeAviso(QStringLiteral("No se pueden añadir registros"));
        Abort();
    }
    m_insercionTerminada = false;
    // For a row at the end the next number is requested here. For a row in the middle
    // InsertarLineaEnMedio has already set ContadorLineas to the gap, and it must not be
    // overwritten.
    if (!EsInsercionLinea)
        ContadorLineas = m_lista->SiguienteLinea(m_numero);
    DBGrid1->SetSelectedIndex(0);
}

QVariantMap TfFACTEMPA::ValoresNuevaFila() const
{
    // Linea is provisional for a row added at the end: ComprobarFila asks for the number again
    // just before saving.
    return {{kNumeroAlbaran, m_numero}, {QStringLiteral("Linea"), ContadorLineas}};
}

bool TfFACTEMPA::InsertarLineaEnMedio()
{
    if (!Table1->Active() || m_numero == 0)
        return false;
    // An edit in progress is discarded, not saved, before the rows are renumbered.
    if (Estado() != TEstadoMaestro::Consulta)
        Table1->Cancel();
    // With no rows there is no position to insert at, so the normal append is used. The result
    // tells whether the table really entered insertion.
    if (Table1->IsEmpty()) {
        AgregarClick();
        return Estado() == TEstadoMaestro::Insercion;
    }
    // With the cursor on Linea 3, a gap is requested at 3, MarcaInsercion becomes 4 to find the
    // displaced row again, and ContadorLineas becomes 3, the number the new row will take.
    const int linea = Table1->FieldByName(QStringLiteral("Linea"))->AsInteger();
    QString error;
    if (!m_lista->AbrirHueco(m_numero, linea, error)) {
        MensajeAviso(error);
        return false;
    }
    MarcaInsercion = linea + 1;
    // The gap is opened outside Table1, so its rows are read again and the range set again before
    // the cursor is placed on the displaced row.
    Table1->Refresh();
    Restringir();
    Table1->FindKey({m_numero, MarcaInsercion});
    // Both values must be set before Insert, because Insert fires AntesDeInsertar, which reads the
    // flag to decide whether to keep ContadorLineas.
    EsInsercionLinea = true;
    ContadorLineas = linea;
    try {
        Table1->Insert();
    } catch (const std::exception&) {
        // If the insertion is refused, the flag is taken back; left on, the next row added at the
        // end would reuse the number of the gap.
        EsInsercionLinea = false;
        return false;
    }
    DBGrid1->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfFACTEMPA::ComprobarColumna(const QString& Campo)
{
    // Nothing is applied while browsing, nor before the row has a delivery-note line, on which the
    // rules work.
    if (Estado() == TEstadoMaestro::Consulta || Table1->FieldByName(QStringLiteral("LineaAlbaran"))->IsNull())
        return true;
    const QString regla = ReglaColumna(Campo);
    if (regla.isEmpty())
        return true;
    QVariantMap fila;
    // Only stored fields are handed to the rule; lookup and calculated ones are derived from them.
    // The note number is then set explicitly, because in a new row the field may still be null.
    for (int i = 0; i < Table1->FieldCount(); ++i) {
        TField* f = Table1->Fields(i);
        if (f->FieldKind() == fkData)
            fila.insert(f->FieldName(), f->Value());
    }
    fila[kNumeroAlbaran] = m_numero;
    // The copy lets the loop write back only what the rule changed. Fields with the same value are
    // left alone, so they are not marked as modified for nothing.
    const QVariantMap antes = fila;
    m_lista->AplicarRegla(regla, fila);
    for (auto it = fila.cbegin(); it != fila.cend(); ++it)
        if (it.value() != antes.value(it.key()))
            Table1->FieldByName(it.key())->SetValue(it.value());
    // Rules fill in values but do not reject any, so leaving the column is always allowed.
    return true;
}

bool TfFACTEMPA::ComprobarFila()
{
    if (Estado() == TEstadoMaestro::Insercion) {
        // A row added at the end takes the highest Linea of the moment, so that rows another
        // workstation added meanwhile are not overwritten.
        Table1->FieldByName(QStringLiteral("Linea"))
            ->SetValue(EsInsercionLinea ? ContadorLineas : m_lista->SiguienteLinea(m_numero));
        if (Table1->FieldByName(kNumeroAlbaran)->IsNull())
            Table1->FieldByName(kNumeroAlbaran)->SetValue(m_numero);
    }
    // The row may be saved with the cursor still in a cell, so the rule of the selected column is
    // applied here as well.
    ComprobarColumna(CampoColumna(DBGrid1->SelectedIndex()));
    return true;
}

void TfFACTEMPA::DespuesDeGrabarFila(TDataSet*)
{
    // The saved row may have changed its line, so the texts are looked up again on the next paint.
    m_contenidos.clear();
    if (EsInsercionLinea) {
        // The flag is cleared before the refresh, so that later insertions count as rows at the
        // end. The cursor then goes to MarcaInsercion, the row displaced by the insertion: after
        // inserting at 3 it stands on 4, and pressing Insert again adds the next row after the new
        // one.
        EsInsercionLinea = false;
        m_insercionTerminada = true;
        Table1->Refresh();
        Restringir();
        Table1->FindKey({m_numero, MarcaInsercion});
    }
    if (pbTotales->isChecked())
        RecalcularPesos();
}

void TfFACTEMPA::RecalcularPesos()
{
    if (m_numero == 0)
        return;
    // The calculation works by note number and not on m_albaran, so the record has to be read
    // again afterwards for the header to show the current totals.
    m_facturacion->CalcularPesosPackingList(m_numero);
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    if (db)
        m_albaran = LeerFilaMapa(db->Conexion(), QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                 {m_numero});
    MostrarCabecera();
    // The rows are reloaded only while browsing, since a refresh during an edit or insertion would
    // interfere with the row being typed. The header is updated in either case.
    if (Table1->Active() && Estado() == TEstadoMaestro::Consulta) {
        Table1->Refresh();
        Restringir();
    }
}

void TfFACTEMPA::DobleClickRejilla()
{
    if (!Table1->Active())
        return;
    // The grid has refused the edit of a stored row's key cell with its message.
    if (Estado() != TEstadoMaestro::Insercion && EsColumnaDeClave(DBGrid1->SelectedIndex()))
        return;
    // From browsing, a double click starts editing the row; an empty table has none to edit. The
    // state is then no longer Consulta, and the test below stops there for a stored row.
    if (Estado() == TEstadoMaestro::Consulta) {
        if (Table1->IsEmpty())
            return;
        Table1->Edit();
    }
    // The search for a delivery-note line is offered only for a new row, and only in the
    // LineaAlbaran column.
    if (Estado() != TEstadoMaestro::Insercion || CampoColumna(DBGrid1->SelectedIndex()) != QLatin1String("LineaAlbaran"))
        return;
    // The filter limits the search to the lines of the note shown: for note 1500 it is
    // "NumeroAlbaran=1500".
    const QVariantList clave =
        BuscarRegistroConFiltro(QStringLiteral("LALBARAN"), 0, QStringLiteral("NumeroAlbaran=%1").arg(m_numero)).toList();
    // The key found is note number and line number, so the line is its second part. A cancelled
    // search gives a shorter list and leaves the field as it was.
    if (clave.size() >= 2)
        Table1->FieldByName(QStringLiteral("LineaAlbaran"))->SetValue(clave[1].toInt());
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfFACTEMPA::pbTotalesClick(QObject*)
{
    // Qt toggles the button before it emits clicked, so this is the new state. Releasing the
    // button changes nothing on screen; it only stops later recalculations.
    if (pbTotales->isChecked())
        RecalcularPesos();
}

void TfFACTEMPA::pbAplicarClick(QObject*)
{
    // Generation only starts from an empty list, so rows entered by hand are not mixed with
    // generated ones.
    if (m_numero == 0 || !m_lista->EstaVacia(m_numero))
        return;
    QString error;
    // A failure without a text ends without a message. In both outcomes the header and the rows
    // are read again, so the window shows what is in the database.
    if (!m_lista->GenerarAutomatica(m_numero, error) && !error.isEmpty())
        MensajeAviso(error);
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    if (db)
        m_albaran = LeerFilaMapa(db->Conexion(), QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                 {m_numero});
    MostrarCabecera();
    Table1->Refresh();
    Restringir();
    Table1->First();
}

void TfFACTEMPA::Eliminar1Click(QObject*)
{
    // Deletion by range needs a table at rest, so it is ignored during an edit or insertion.
    if (!Table1->Active() || Estado() != TEstadoMaestro::Consulta || Table1->IsEmpty())
        return;
    QString respuesta;
    // Only the exact answer "SI" goes on; any other answer leaves the rows alone.
    if (MensajeConfirmacion(QStringLiteral("¿ Está seguro de querer eliminar registros ?"), QStringLiteral("NO"),
                            respuesta) != QLatin1String("SI"))
        return;
    // The limits are delivery-note lines, not Linea values, and are passed on as text. The
    // proposed 0 to 9999 is meant to be narrowed by the user, and an empty reply to either
    // question cancels the deletion.
    QString desde = QStringLiteral("0"), hasta = QStringLiteral("9999");
    if (MensajePeticion(QStringLiteral("Introduzca Desde Linea Albarán:"), desde).isEmpty() ||
        MensajePeticion(QStringLiteral("Introduzca Hasta Linea Albarán:"), hasta).isEmpty())
        return;
    QString error;
    if (!m_lista->EliminarRango(m_numero, desde, hasta, error) && !error.isEmpty())
        MensajeAviso(error);
    // The header record is loaded again after the deletion, and the refresh must be followed by
    // Restringir, or the grid would not be limited to this note.
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    if (db)
        m_albaran = LeerFilaMapa(db->Conexion(), QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                 {m_numero});
    MostrarCabecera();
    Table1->Refresh();
    Restringir();
}

void TfFACTEMPA::Buscar1Click(QObject*)
{
    if (!Buscar->Enabled())
        return;
    const QVariantList clave = BuscarRegistro(QStringLiteral("LPACKING"), 0).toList();
    // The note has to be shown first, because FindKey looks for the row inside the range that
    // MostrarAlbaran sets. A key with fewer than two parts, or a note that is gone, ends the
    // search here.
    if (clave.size() < 2 || !MostrarAlbaran(clave[0].toInt()))
        return;
    Table1->FindKey({clave[0].toInt(), clave[1].toInt()});
}

void TfFACTEMPA::pbRefrescarClick(QObject* Sender)
{
    TfMaestroRejilla::pbRefrescarClick(Sender);
    // The range is set again after the base class has refreshed, which also clears the cached
    // texts.
    Restringir();
}

void TfFACTEMPA::DocumentacionElectronica1Click(QObject*)
{
    if (ModuloDatos && DocumentacionElectronica1->Enabled() && !Table1->IsEmpty())
        ModuloDatos->DocumentacionElectronica(QStringLiteral("LPACKING"),
                                              QString::number(m_numero) + QLatin1Char('|') +
                                                  Table1->FieldByName(kNumeroAlbaran)->AsString());
}

// The listing checks the user's right to it also when it is opened from here.
void TfFACTEMPA::pbImprimirClick(QObject*)
{
    if (m_albaran.isEmpty() || !Permitido(QStringLiteral("Listado de Lista de Empaque")))
        return;
    const int cliente = m_albaran.value(QStringLiteral("CodigoCliente")).toInt();
    const QDate fecha = m_albaran.value(QStringLiteral("Fecha")).toDate();
    // The listing reads these static presets while it is being created, so they must be set before
    // AbrirVentana. Equal lower and upper limits restrict it to this note, its customer and its
    // date.
    TfFACTLPAQ::DesdeAlbaranPreset = TfFACTLPAQ::HastaAlbaranPreset = m_numero;
    TfFACTLPAQ::DesdeClientePreset = TfFACTLPAQ::HastaClientePreset = cliente;
    TfFACTLPAQ::DesdeFechaPreset = TfFACTLPAQ::HastaFechaPreset = fecha;
    TfFACTLPAQ::ListadoDirecto = false;
    AbrirVentana(QStringLiteral("TfFACTLPAQ"),
                 {{QStringLiteral("DesdeAlbaran"), m_numero}, {QStringLiteral("DesdeCliente"), cliente},
                  {QStringLiteral("DesdeFecha"), fecha}});
}

void TfFACTEMPA::Etiquetas(TNivelEtiqueta Nivel)
{
    // The wait cursor lasts until the method returns, by whichever path.
    TCursorEspera espera;
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    // The inner join gives a row only if the note's customer exists in CLIENTE. Without one,
    // nothing is printed and no message appears.
    if (!db || m_numero == 0 ||
        LeerFilaMapa(db->Conexion(),
                     QStringLiteral("SELECT C.Codigo FROM ALBARAN A INNER JOIN CLIENTE C ON C.Codigo = A.CodigoCliente "
                                    "WHERE A.NumeroAlbaran = ?"),
                     {m_numero})
            .isEmpty())
        return;
    // Labels no window of the program can print are not written: their numbers would be
    // taken from the label counter for nothing.
    const QString listado = ListadoEtiquetas(Nivel);
    if (!TRegistroClases::Instance().TieneVentana(listado))
        return;
    TEtiquetasOdette odette(db, *m_almacen);
    // Plain labels take no numbers here: the window is only opened with its presets. Exactly one
    // of the three flags is true, the one for the level requested.
    if (listado != QLatin1String("TfODETLETI")) {
        TfFACTLETQ::DesdeAlbaranPreset = TfFACTLETQ::HastaAlbaranPreset = m_numero;
        TfFACTLETQ::PorContenedorPreset = Nivel == TNivelEtiqueta::Contenedor;
        TfFACTLETQ::PorEnvasePreset = Nivel == TNivelEtiqueta::Envase;
        TfFACTLETQ::PorArticuloPreset = Nivel == TNivelEtiqueta::Articulo;
        AbrirVentana(QStringLiteral("TfFACTLETQ"), {{QStringLiteral("DesdeAlbaran"), m_numero},
                                                     {QStringLiteral("Nivel"), int(Nivel)}});
        return;
    }
    QString desde = QStringLiteral("0"), hasta = QStringLiteral("9999");
    MensajePeticion(QStringLiteral("Introduzca Desde Linea Albarán:"), desde);
    MensajePeticion(QStringLiteral("Introduzca Hasta Linea Albarán:"), hasta);
    TResultadoOdette r;
    // On success r holds the first and last label generated, the range passed to the printing
    // window below.
    const bool ok = odette.Generar(m_numero, Nivel, desde, hasta, r);
    // The rows are read again before the result is tested, so the grid is up to date after a
    // failure as well.
    Table1->Refresh();
    Restringir();
    if (!ok) {
        if (!r.Error.isEmpty())
            MensajeAviso(r.Error);
        return;
    }
    AbrirVentana(QStringLiteral("TfODETLETI"), {{QStringLiteral("DesdeCodigoEtiqueta"), TEtiquetasOdette::Codigo(r.Primera)},
                                                {QStringLiteral("HastaCodigoEtiqueta"), TEtiquetasOdette::Codigo(r.Ultima)},
                                                {QStringLiteral("TextoFecha"), QStringLiteral("Fecha Etiqueta")}});
}

void TfFACTEMPA::pbImprimir3_EtiquetasContenedorClick(QObject*) { Etiquetas(TNivelEtiqueta::Contenedor); }
void TfFACTEMPA::pbImprimir4_EtiquetasEnvaseClick(QObject*) { Etiquetas(TNivelEtiqueta::Envase); }
void TfFACTEMPA::pbImprimir5_EtiquetasArticuloClick(QObject*) { Etiquetas(TNivelEtiqueta::Articulo); }

bool TfFACTEMPA::Permitido(const QString& Programa) const
{
    return !ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa);
}

void TfFACTEMPA::pbExportar_EDIClick(QObject*)
{
    // The customer and the date come from the header record, so the command needs it loaded and
    // not just a note number.
    if (m_albaran.isEmpty() || !Permitido(QStringLiteral("Exportación de Mensajes EDI de Expediciones")))
        return;
    // The note's single date serves as both limits of the period and as the proposed arrival date.
    const QVariant fecha = m_albaran.value(QStringLiteral("Fecha"));
    AbrirVentana(QStringLiteral("TfODETEDES"),
                 {{QStringLiteral("CodigoCliente"), m_albaran.value(QStringLiteral("CodigoCliente"))},
                  {QStringLiteral("DesdeAlbaran"), m_numero},
                  {QStringLiteral("HastaAlbaran"), m_numero},
                  {QStringLiteral("DesdeFecha"), fecha},
                  {QStringLiteral("HastaFecha"), fecha},
                  {QStringLiteral("FechaLlegada"), fecha}});
}

void TfFACTEMPA::pbImprimir2_AlbaranEDIClick(QObject*)
{
    if (m_numero == 0)
        return;
    // The same number as both limits restricts the document to the note shown.
    AbrirVentana(QStringLiteral("TfODETLALB"), {{QStringLiteral("DesdeAlbaran"), m_numero},
                                                {QStringLiteral("HastaAlbaran"), m_numero},
                                                {QStringLiteral("ListadoDirecto"), false}});
}

void TfFACTEMPA::pbImprimir6_AvisoTransportistaClick(QObject*)
{
    if (m_numero == 0 || !Permitido(QStringLiteral("Listado de Aviso a Transportista")))
        return;
    AbrirVentana(QStringLiteral("TfODETLAVI"), {{QStringLiteral("DesdeAlbaran"), m_numero},
                                                {QStringLiteral("HastaAlbaran"), m_numero},
                                                {QStringLiteral("ListadoDirecto"), false}});
}

void TfFACTEMPA::pb_FTPClick(QObject*)
{
    if (m_albaran.isEmpty() || !Permitido(QStringLiteral("Consulta del Buzón FTP")))
        return;
    AbrirVentana(QStringLiteral("TfODETCFTP"), {{QStringLiteral("CodigoCliente"), m_albaran.value(QStringLiteral("CodigoCliente"))},
                                                {QStringLiteral("PaginaActiva"), QStringLiteral("PagAVIEXP")}});
}

// Windows of other areas take their presets as properties once created; one the program does
// not have is skipped.
void TfFACTEMPA::Abrir(const QString& Clase, const QVariantMap& Presets)
{
    TRegistroClases& registro = TRegistroClases::Instance();
    if (!registro.TieneVentana(Clase))
        return;
    // Being registered does not ensure a window, so the result of the creation is tested too.
    TForm* ventana = registro.CrearVentana(Clase, nullptr);
    if (!ventana)
        return;
    // The listings of this area read their presets at creation; the others by property.
    if (Clase != QLatin1String("TfFACTLPAQ") && Clase != QLatin1String("TfFACTLETQ"))
        for (auto it = Presets.cbegin(); it != Presets.cend(); ++it)
            ventana->setProperty(it.key().toUtf8().constData(), it.value());
    // Shown only after its presets are set, so that the window appears already filled with them.
    ventana->show();
}
