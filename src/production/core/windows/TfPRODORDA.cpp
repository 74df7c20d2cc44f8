/*
 * Builds the window that launches a manufacturing order and carries a launch from typed fields to
 * the request handed to TLanzamientoOrden. The controls hold the data: defaults, an imported sales
 * order line or a reserved order are written into them, and pbConformeClick reads them back into a
 * TPeticionLanzamiento. ValidacionDatosOK runs the chain of checks, and its Sender decides how
 * much they do: a control just left, the import button, or null for the launch itself, which
 * checks without refilling the fields. Lookups go through small helpers that share the production
 * module's connection and give empty results when there is none. After a launch the window offers
 * the listings and returns to its defaults.
 */
#include "production/core/windows/TfPRODORDA.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/core/LanzamientoOrden.h"
#include "production/core/TMDProduccion.h"
#include "stock/TMDAlmacen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// Used both to write dates into the fields and to parse them back, so changing it in one direction
// alone would make the window refuse its own dates.
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

TSqlConnection* Conexion()
{
    // The connection belongs to the production module, so it is asked for at each use and not
    // stored. Null when the module is not there.
    TMDProduccion* p = MDProduccion();
    return p ? &p->Conexion() : nullptr;
}

// The first row of a bound read; empty when there is none or the read fails.
QVariantList Fila(const QString& Sql, const QVariantList& Valores)
{
    TSqlConnection* c = Conexion();
    if (!c)
        return {};
    const TSqlResult r = c->Execute(Sql, Valores);
    // The row is copied out of the result. A failed read and a read without rows look the same to
    // the caller, which gets an empty list and tests isEmpty or uses value(n), where a missing
    // position gives an invalid QVariant.
    return r.ok && !r.rows.isEmpty() ? QVariantList(r.rows[0].cbegin(), r.rows[0].cend()) : QVariantList();
}

QString Texto1(const QString& Sql, const QVariantList& Valores)
{
    // value(0) on an empty list gives an invalid QVariant, so no index check is needed when no row
    // was found.
    return TextoValorRecortado(Fila(Sql, Valores).value(0));
}

// Without the module the answer is an empty text. Comparisons with "SI" then come out false, so
// the way a parameter is compared decides its default.
QString Parametro(const char* Campo)
{
    TMDProduccion* p = MDProduccion();
    return p ? TextoValorRecortado(p->Parametro(QString::fromLatin1(Campo))) : QString();
}

QString FechaTexto(const QVariant& Valor)
{
    // 5 March 2024 becomes "05/03/2024". A value that holds no valid date becomes an empty text,
    // which leaves the field blank.
    const QDate d = Valor.toDateTime().date();
    return d.isValid() ? d.toString(kFormatoFecha) : QString();
}

// A quantity as the user reads and types it (decimal comma), so that it reads back the same.
QString TextoCantidad(double Valor)
{
    return ValorATexto(QVariant(Valor));
}

QDate LeerFecha(const QString& Texto)
{
    return QDate::fromString(Texto.trimmed(), kFormatoFecha);
}

// A date after 1/1/1890, or the warning.
bool FechaValida(const QString& Texto, const QString& Nombre, QDate& Fecha)
{
    // Fecha is written even when the date is refused, so callers must go by the result. A text
    // that does not parse gives an invalid QDate and fails here, an empty one included: a date
    // that may be blank has to be tested for that before the call. The limit is strict: 01/01/1890
    // is refused and 02/01/1890 passes.
    Fecha = LeerFecha(Texto);
    if (Fecha.isValid() && Fecha > QDate(1890, 1, 1))
        return true;
    MensajeAviso(QStringLiteral("¡La fecha de ") + Nombre + QStringLiteral(" es incorrecta! Repita por favor."));
    return false;
}

QLineEdit* Edit(QWidget* Padre, const char* Nombre, int Largo = 0)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QString::fromLatin1(Nombre));
    // Zero keeps the default maximum length of QLineEdit, which suits the read-only description
    // fields.
    if (Largo > 0)
        e->setMaxLength(Largo);
    return e;
}

QComboBox* Combo(QWidget* Padre, const char* Nombre, const QStringList& Items, bool Editable)
{
    auto* c = new QComboBox(Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    c->setEditable(Editable);
    c->addItems(Items);
    return c;
}

// A combo box whose items are read as its list opens.
class TComboDesplegable : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> AlDesplegar;
    void showPopup() override
    {
        // The callback runs before the base class opens the list, so the items it reads are the
        // ones shown. With no callback set the box behaves as a plain QComboBox.
        if (AlDesplegar)
            AlDesplegar();
        QComboBox::showPopup();
    }
};

// The box is editable because its list is a help and not a limit: the text may be a value that the
// read did not return.
QComboBox* ComboDesplegable(QWidget* Padre, const char* Nombre, std::function<void()> AlDesplegar)
{
    auto* c = new TComboDesplegable(Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    c->setEditable(true);
    c->AlDesplegar = std::move(AlDesplegar);
    return c;
}

// New items under the text typed, which stays.
void Rellenar(QComboBox* Combo, const QStringList& Items)
{
    // clear() empties the edit text of an editable box, and adding items to an empty box selects
    // the first one. The text is therefore saved first and put back last; otherwise opening the
    // list would change what the user had typed.
    const QString texto = Combo->currentText();
    Combo->clear();
    Combo->addItems(Items);
    Combo->setEditText(texto);
}

// The values of the first column of a bound read, without empty ones.
QStringList Valores(const QString& Sql, const QVariantList& Parametros)
{
    QStringList valores;
    TSqlConnection* c = Conexion();
    if (!c)
        return valores;
    const TSqlResult r = c->Execute(Sql, Parametros);
    for (const auto& f : r.rows)
        if (const QString v = TextoValorRecortado(f.value(0)); !v.isEmpty())
            valores << v;
    return valores;
}

// A look-up combo: an empty choice, then one item per row showing its second column with the
// first (the key) as the item's data.
QComboBox* ComboClave(QWidget* Padre, const char* Nombre, const QString& Sql)
{
    auto* c = new QComboBox(Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    // Item 0 is the empty choice with an empty key. ElegirClave falls back on it and
    // DSSerieDataChange reads its key as 0, so it has to stay first. The rows are read once, as
    // the box is built.
    c->addItem(QString(), QString());
    if (TSqlConnection* conexion = Conexion()) {
        const TSqlResult r = conexion->Execute(Sql);
        // The key is stored trimmed because ElegirClave looks it up trimmed; padding left on one
        // side would stop the two from matching.
        for (const auto& f : r.rows)
            c->addItem(TextoValor(f.value(1)), TextoValorRecortado(f.value(0)));
    }
    return c;
}

// The item of a look-up combo with that key (the empty choice for none).
void ElegirClave(QComboBox* Combo, const QString& Clave)
{
    // An unknown key gives -1, which becomes 0, the empty choice. Selecting a different item emits
    // currentIndexChanged, and the series box relies on that to renumber the order.
    const int i = Combo->findData(Clave.trimmed());
    Combo->setCurrentIndex(i < 0 ? 0 : i);
}

QCheckBox* Casilla(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* c = new QCheckBox(Texto, Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    return c;
}
} // namespace

// The order of the steps matters: controls first, then which of them are enabled by the
// parameters, then the signals, and InicializarDatos near the end. That method looks at whether
// EditNumeroLote is enabled and needs the series signal connected for the default series to number
// the order.
TfPRODORDA::TfPRODORDA(QWidget* Padre) : TForm(Padre)
{
    setObjectName(QStringLiteral("fPRODORDA"));
    SetCaption(QStringLiteral("Lanzamiento de Ordenes de Fabricación"));
    pbImportar_Pedido = new QPushButton(QStringLiteral("Importar"), this);
    pbImportar_Pedido->setObjectName(QStringLiteral("pbImportar_Pedido"));
    pbImportar_Pedido->setToolTip(QStringLiteral("Importar pedido desde la Cartera de Pedidos"));
    EditSerie = ComboClave(this, "EditSerie", QStringLiteral("SELECT Codigo, Descripcion FROM SERIE ORDER BY Codigo"));
    EditNumeroOrden = Edit(this, "EditNumeroOrden", 8);
    EditTipoLanzamiento = Combo(this, "EditTipoLanzamiento",
                                {QStringLiteral("Nivel Inmediato"), QStringLiteral("Todos los Niveles"),
                                 QStringLiteral("Ordenes Independientes")},
                                false);
    EditFecha = Edit(this, "EditFecha", 10);
    EditTipoOrden = ComboDesplegable(this, "EditTipoOrden", [this] { EditTipoOrdenDropDown(); });
    EditTipoOrden->lineEdit()->setMaxLength(20);
    EditDescripcion = Edit(this, "EditDescripcion", 40);
    EditCantidad = Edit(this, "EditCantidad", 8);
    EditCodigoArticulo = Edit(this, "EditCodigoArticulo", 30);
    DescripcionArticulo = Edit(this, "DescripcionArticulo");
    DescripcionArticulo->setReadOnly(true);
    EditVersion = ComboDesplegable(this, "EditVersion", [this] { EditVersionDropDown(); });
    EditCodRuta = ComboDesplegable(this, "EditCodRuta", [this] { EditCodRutaDropDown(); });
    EditNumeroLote = Edit(this, "EditNumeroLote", 20);
    pbNumerosLoteReservados = new QPushButton(QStringLiteral("Reservar Números de Lote/Serie"), this);
    pbNumerosLoteReservados->setObjectName(QStringLiteral("pbNumerosLoteReservados"));
    EditCodigoCliente = Edit(this, "EditCodigoCliente", 8);
    NombreCliente = Edit(this, "NombreCliente");
    NombreCliente->setReadOnly(true);
    EditNumeroPedido = Edit(this, "EditNumeroPedido", 100);
    EditFechaInicioPrevista = Edit(this, "EditFechaInicioPrevista", 10);
    EditSituacion = Combo(this, "EditSituacion", {QStringLiteral("Abierta"), QStringLiteral("Reservada")}, false);
    EditFechaEntrega = Edit(this, "EditFechaEntrega", 10);
    EditCodigoAlmacen =
        ComboClave(this, "EditCodigoAlmacen", QStringLiteral("SELECT Codigo, Nombre FROM NALMACEN ORDER BY Codigo"));
    EditObservaciones = new QPlainTextEdit(this);
    EditObservaciones->setObjectName(QStringLiteral("EditObservaciones"));
    IncluirEstructurasVar = Casilla(this, "IncluirEstructurasVar", QStringLiteral("Incluir Estructuras Variables"));
    ComprobacionDisponibilidadComponentes =
        Casilla(this, "ComprobacionDisponibilidadComponentes", QStringLiteral("Comprobar Disponibilidad"));
    OptimizarComponentes = Casilla(this, "OptimizarComponentes", QStringLiteral("Optimizar Componentes"));
    CopiarDocEletronica = Casilla(this, "CopiarDocEletronica", QStringLiteral("Copiar Doc. Electrónica de la Ruta"));
    // Set here and not in InicializarDatos, so the user's choice carries over from one launch to
    // the next while the window is open. The availability and optimising boxes keep their state in
    // the same way.
    CopiarDocEletronica->setChecked(true);
    pbConforme = new QPushButton(QStringLiteral("&Conforme"), this);
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbSalir = new QPushButton(QStringLiteral("&Salir"), this);
    pbSalir->setObjectName(QStringLiteral("pbSalir"));

    auto* formulario = new QFormLayout;
    const QList<std::pair<const char*, QWidget*>> campos{
        {"Serie", EditSerie},                     {"Número Orden", EditNumeroOrden},
        {"Tipo Lanzamiento", EditTipoLanzamiento},
        {"Fecha", EditFecha},                     {"Tipo de Orden", EditTipoOrden},
        {"Descripción", EditDescripcion},         {"Cantidad", EditCantidad},
        {"Artículo", EditCodigoArticulo},         {"", DescripcionArticulo},
        {"Versión", EditVersion},                 {"Ruta", EditCodRuta},
        {"N.Lote/Serie", EditNumeroLote},         {"", pbNumerosLoteReservados},
        {"Cliente", EditCodigoCliente},
        {"", NombreCliente},                      {"N.Reg.Pedido", EditNumeroPedido},
        {"F.Inicio Prevista", EditFechaInicioPrevista}, {"Situación", EditSituacion},
        {"F.Entrega", EditFechaEntrega},          {"Almacén", EditCodigoAlmacen},
        {"Observaciones", EditObservaciones}};
    // The labels are narrow literals with accented letters, hence fromUtf8. An empty label marks a
    // control that completes the row above it.
    for (const auto& [etiqueta, control] : campos)
        formulario->addRow(QString::fromUtf8(etiqueta), control);
    auto* botones = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{IncluirEstructurasVar, ComprobacionDisponibilidadComponentes,
                                                      OptimizarComponentes, CopiarDocEletronica})
        formulario->addRow(w);
    botones->addWidget(pbImportar_Pedido);
    botones->addStretch();
    botones->addWidget(pbConforme);
    botones->addWidget(pbSalir);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(formulario);
    todo->addLayout(botones);

    TMDAlmacen* almacen = MDAlmacen();
    const auto permitir = [](QWidget* w, bool si) { w->setEnabled(si); };
    // These three fields follow the warehouse module's parameters. Without the module they stay
    // enabled, as Qt creates them.
    if (almacen) {
        permitir(EditVersion, EsSI(almacen->Parametros().ControlVersion));
        permitir(EditNumeroLote, EsSI(almacen->Parametros().ControlNumeroLote));
        permitir(EditCodigoAlmacen, EsSI(almacen->Parametros().ControlAlmacenes));
    }
    // The test is for anything other than "SI", so a missing parameter leaves the route editable.
    // The series test below goes the other way: a missing parameter disables the series.
    permitir(EditCodRuta, Parametro("UtilizarSoloRutaStd") != QLatin1String("SI"));
    const bool series = Parametro("Series") == QLatin1String("SI");
    permitir(EditSerie, series);
    // The label was created by the form layout, so it has to be asked for there in order to be
    // greyed together with its field.
    if (auto* etiqueta = qobject_cast<QLabel*>(formulario->labelForField(EditSerie)))
        etiqueta->setEnabled(series);

    connect(pbConforme, &QPushButton::clicked, this, &TfPRODORDA::pbConformeClick);
    connect(pbSalir, &QPushButton::clicked, this, &TfPRODORDA::pbSalirClick);
    connect(pbImportar_Pedido, &QPushButton::clicked, this, &TfPRODORDA::pbImportar_PedidoClick);
    connect(pbNumerosLoteReservados, &QPushButton::clicked, this, &TfPRODORDA::pbNumerosLoteReservadosClick);
    connect(EditSerie, &QComboBox::currentIndexChanged, this, &TfPRODORDA::DSSerieDataChange);
    // The route box is editable, so a double click on its text reaches the inner line edit and not
    // the combo box. Both are watched, and eventFilter treats them as one control.
    for (QWidget* w : std::initializer_list<QWidget*>{EditCodigoArticulo, EditCodigoCliente, EditNumeroPedido, EditCodRuta,
                                                      EditCodRuta->lineEdit()})
        w->installEventFilter(this);
    // editingFinished comes with Enter or loss of focus. When one of the order lines does not
    // exist the focus goes back to the field, so that the list can be corrected.
    connect(EditNumeroPedido, &QLineEdit::editingFinished, this, [this] {
        if (!EditNumeroPedidoExit())
            EditNumeroPedido->setFocus();
    });
    // These fields run the validation chain as they are left, each passing itself as Sender so
    // that the checks know which field changed.
    for (QLineEdit* e : {EditNumeroOrden, EditCodigoArticulo, EditCodigoCliente, EditNumeroLote, EditCantidad})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { SalirDe(e); });
    // Enter moves on as Tab (but in the remarks), and the framework's standard keys.
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    // Must follow the connections above, because choosing the default series numbers the order
    // through DSSerieDataChange.
    InicializarDatos();
    DoCreate();
}

bool TfPRODORDA::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Evento->type() != QEvent::MouseButtonDblClick)
        return TForm::eventFilter(Objeto, Evento);
    // BuscarDatosDBEdit compares with the combo box itself, so its inner line edit is translated
    // to it first. Returning true consumes the double click, and the edit does not select a word
    // behind the search dialog.
    BuscarDatosDBEdit(Objeto == EditCodRuta->lineEdit() ? EditCodRuta : Objeto);
    return true;
}

QVariant TfPRODORDA::Buscar(const QString& Tabla, int Indice, const QString& Filtro)
{
    // Busqueda, when set, answers in place of the search dialogs. Callers turn the result into a
    // list, so a null answer becomes an empty list and they change nothing.
    if (Busqueda)
        return Busqueda(Tabla, Indice, Filtro);
    return Filtro.isEmpty() ? BuscarRegistro(Tabla, Indice) : BuscarRegistroConFiltro(Tabla, Indice, Filtro);
}

void TfPRODORDA::BuscarDatosDBEdit(QObject* Control)
{
    if (Control == EditNumeroPedido) {
        // The article's pending lines; the article's code is quoted as a text literal.
        QString filtro = QStringLiteral("Estado = 'Pendiente'");
        if (!EditCodigoArticulo->text().isEmpty())
            filtro += QStringLiteral(" AND CodigoArticulo = ") + ValorASQL(EditCodigoArticulo->text());
        // The key of an order line has two parts, register and line, so a shorter answer counts as
        // no choice.
        const QVariantList clave = Buscar(QStringLiteral("LPEDIDO"), 0, filtro).toList();
        if (clave.size() < 2)
            return;
        const QString item = TextoValorRecortado(clave[0]) + QLatin1Char('/') + TextoValorRecortado(clave[1]);
        EditNumeroPedido->setText(EditNumeroPedido->text().isEmpty() ? item
                                                                     : EditNumeroPedido->text() + QLatin1Char(',') + item);
        return;
    }
    // Three other controls have a search; a call for a different one ends here. The second
    // argument of Buscar is 1 for customers and 0 for articles and routes.
    const bool articulo = Control == EditCodigoArticulo, cliente = Control == EditCodigoCliente;
    if (!articulo && !cliente && Control != EditCodRuta)
        return;
    const QVariantList clave =
        Buscar(articulo ? QStringLiteral("ARTICULO") : cliente ? QStringLiteral("CLIENTE") : QStringLiteral("RUTA"),
               cliente ? 1 : 0, QString())
            .toList();
    if (clave.isEmpty())
        return;
    // The route is written as "Generica:", the article, a semicolon and the route: article A10
    // with route 01 gives "Generica:A10;01". ValidacionVersionOK and ValidacionRutaOK look for
    // that prefix and leave such a text alone, since it is not a route code of the article being
    // launched.
    if (articulo)
        EditCodigoArticulo->setText(TextoValorRecortado(clave[0]));
    else if (cliente)
        EditCodigoCliente->setText(TextoValorRecortado(clave[0]));
    else if (clave.size() >= 2)
        // Another article's routing launched for this one.
        EditCodRuta->setEditText(QStringLiteral("Generica:") + TextoValorRecortado(clave[0]) + QLatin1Char(';') +
                                 TextoValorRecortado(clave[1]));
}

void TfPRODORDA::EditTipoOrdenDropDown()
{
    Rellenar(EditTipoOrden, Valores(QStringLiteral("SELECT DISTINCT TipoOrden FROM ORDEN ORDER BY TipoOrden"), {}));
}

// The article is read from its field as the list opens, so the routes offered follow the article
// typed at that moment, whatever their version.
void TfPRODORDA::EditCodRutaDropDown()
{
    Rellenar(EditCodRuta, Valores(QStringLiteral("SELECT DISTINCT CodigoRuta FROM RUTA WHERE CodigoArticulo = ? "
                                                 "ORDER BY CodigoRuta"),
                                  {EditCodigoArticulo->text()}));
}

void TfPRODORDA::EditVersionDropDown()
{
    Rellenar(EditVersion, Valores(QStringLiteral("SELECT DISTINCT Version FROM RUTA WHERE CodigoArticulo = ? "
                                                 "ORDER BY Version"),
                                  {EditCodigoArticulo->text()}));
}

void TfPRODORDA::DSSerieDataChange()
{
    // The empty choice has an empty key, which converts to 0 and leaves the order number as it is.
    // A number of zero or less from the module leaves it too. This slot also runs when code
    // changes the series, as InicializarDatos does.
    const qint64 serie = EditSerie->currentData().toString().toLongLong();
    TMDProduccion* produccion = MDProduccion();
    if (serie == 0 || !produccion)
        return;
    const qint64 numero = produccion->NuevoNumeroOF(serie);
    if (numero > 0)
        EditNumeroOrden->setText(QString::number(numero));
}

QString TfPRODORDA::CodigoAlmacen() const
{
    return EditCodigoAlmacen->currentData().toString();
}

void TfPRODORDA::SetCodigoAlmacen(const QString& Codigo)
{
    ElegirClave(EditCodigoAlmacen, Codigo);
}

// Works in two stages: with no reserved lots yet it proposes them from the components of the
// route, then it opens the list for editing. The result stays in ListaNumerosLoteReservados as
// "component;lot" entries, which the availability check and the launch read.
void TfPRODORDA::pbNumerosLoteReservadosClick()
{
    TMDAlmacen* almacen = MDAlmacen();
    const QString articulo = EditCodigoArticulo->text();
    if (!almacen || articulo.isEmpty())
        return;
    // The production warehouse narrows the lots just when warehouses are controlled; otherwise an
    // empty code is passed.
    const QString codigoAlmacen =
        EsSI(almacen->Parametros().ControlAlmacenes) ? almacen->Parametros().AlmacenProduccion : QString();
    // A list that already has entries, from an earlier edit or a reserved order, goes straight to
    // the editor. Proposing again would overwrite the user's choice.
    if (ListaNumerosLoteReservados.isEmpty()) {
        // The lots that cover what the order needs of each component of its routing.
        TSqlConnection* c = Conexion();
        // COALESCE makes an empty route field match components whose route is null as well as
        // empty.
        const TSqlResult r =
            c ? c->Execute(QStringLiteral("SELECT CodigoComponente, Cantidad FROM COMPONEN WHERE CodigoArticulo = ? AND "
                                          "COALESCE(CodigoRuta, '') = ? ORDER BY NumeroSecuencia"),
                           {articulo, EditCodRuta->currentText()})
              : TSqlResult();
        const double cantidad = TextoANumero(EditCantidad->text());
        for (const auto& f : r.rows) {
            const QString componente = TextoValorRecortado(f.value(0));
            // An order for 5 units of an article that takes 2.5 of a component needs 12.5 of it. A
            // product that is not finite is set to 0, and a component that needs nothing is
            // skipped without a warning.
            double necesaria = cantidad * NumeroValor(f.value(1));
            if (!std::isfinite(necesaria))
                necesaria = 0;
            if (necesaria == 0)
                continue;
            const QString lotes =
                almacen->ListaNumerosLote(codigoAlmacen, componente, QString(), necesaria, QStringLiteral("Venta"));
            for (const QString& linea : lotes.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
                // The lot is the part before the first semicolon. An empty lot in a line means the
                // need could not be covered: the user is told and no entry is added for that line.
                const QString lote = linea.section(QLatin1Char(';'), 0, 0);
                if (lote.isEmpty())
                    MensajeAviso(QStringLiteral("¡El componente ") + componente +
                                 QStringLiteral(" no tiene lotes suficientes!"));
                else
                    ListaNumerosLoteReservados << componente + QLatin1Char(';') + lote;
            }
        }
    }
    if (ListaNumerosLoteReservados.isEmpty())
        return;
    // The list editor separates fields with "|" while the stored entries use ";", so entries are
    // converted on the way in and back on the way out: "C1;L7" becomes "C1|L7" and returns as
    // "C1;L7". Entries without a component are left out.
    QStringList filas;
    for (const QString& l : ListaNumerosLoteReservados)
        if (!l.section(QLatin1Char(';'), 0, 0).trimmed().isEmpty())
            filas << QString(l).replace(QLatin1Char(';'), QLatin1Char('|'));
    const QString editada = almacen->MantenimientoLista(
        QStringLiteral("Titulo=Números de Lote/Serie a Reservar\r\nNumeroCampos=2\r\n"
                       "DefinicionCampos=CodigoArticulo,ftString,30;NumeroLote,ftString,20;"),
        filas.join(QStringLiteral("\r\n")));
    // The edited text replaces the whole list. If it comes back empty the list stays empty, and
    // the next click proposes lots again.
    ListaNumerosLoteReservados.clear();
    for (const QString& fila : editada.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString componente = fila.section(QLatin1Char('|'), 0, 0).trimmed();
        if (!componente.isEmpty())
            ListaNumerosLoteReservados << componente + QLatin1Char(';') + fila.section(QLatin1Char('|'), 1, 1).trimmed();
    }
}

void TfPRODORDA::AvisoLanzamiento(const QString& Tabla, const QVariant& Codigo)
{
    if (!ModuloDatos)
        return;
    // A table name cannot be a bound parameter, so it is joined into the statement; the callers
    // here pass the literals ARTICULO and CLIENTE. The code itself is bound.
    const QString aviso =
        TextoValor(Fila(QStringLiteral("SELECT TextoAviso FROM ") + Tabla + QStringLiteral(" WHERE Codigo = ?"), {Codigo})
                       .value(0));
    if (!aviso.isEmpty())
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Lanzamiento de OF:"), aviso);
}

// Puts the window back to the state for a new order, both as it is built and after a launch. It
// clears first and sets defaults afterwards, because the clearing covers the line edits without
// distinction.
void TfPRODORDA::InicializarDatos()
{
    // The search is recursive and also finds the read-only description fields and the line edits
    // inside the editable boxes. The remarks are a QPlainTextEdit, which it does not match, so
    // they are cleared apart.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    for (QComboBox* c : {EditTipoOrden, EditVersion, EditCodRuta})
        c->setEditText(QString());
    EditObservaciones->clear();
    // Going back to the empty choice makes the later choice of the default series a real change of
    // index. Without it, a second launch with the same series would emit no signal, and the order
    // would keep the general number and not one from the series.
    EditSerie->setCurrentIndex(0);
    TMDProduccion* produccion = MDProduccion();
    const qint64 numero = produccion ? produccion->SiguienteNumeroOF() : 0;
    if (numero > 0)
        EditNumeroOrden->setText(QString::number(numero));
    // A default series is chosen, which numbers from its own range.
    const qint64 serie = Parametro("SerieOFPorDefecto").toLongLong();
    // Choosing the series fires DSSerieDataChange, which replaces the general number set above. If
    // the series is not in the box the index stays at 0 and no number is set that way, so the
    // module is asked for it directly.
    if (produccion && Parametro("Series") == QLatin1String("SI") && serie != 0) {
        ElegirClave(EditSerie, QString::number(serie));
        if (EditSerie->currentIndex() <= 0 && produccion->NuevoNumeroOF(serie) > 0)
            EditNumeroOrden->setText(QString::number(produccion->NuevoNumeroOF(serie)));
    }
    // A parameter that matches none of the items gives -1, and the first launch type is taken.
    const int tipo = EditTipoLanzamiento->findText(Parametro("TipoLanzamiento"));
    EditTipoLanzamiento->setCurrentIndex(tipo < 0 ? 0 : tipo);
    IncluirEstructurasVar->setChecked(Parametro("SolicitarEstructurasVar") == QLatin1String("SI"));
    EditSituacion->setCurrentIndex(0);
    EditCantidad->setText(QStringLiteral("1"));
    const QString hoy = Reloj::Hoy().toString(kFormatoFecha);
    for (QLineEdit* e : {EditFecha, EditFechaEntrega, EditFechaInicioPrevista})
        e->setText(hoy);
    // "Auto" is proposed just when lot control left the field enabled, which the constructor
    // decides before calling here.
    if (EditNumeroLote->isEnabled())
        EditNumeroLote->setText(QStringLiteral("Auto"));
    if (TMDAlmacen* almacen = MDAlmacen())
        SetCodigoAlmacen(almacen->Parametros().AlmacenProduccion);
    // The reserved lots belong to the order just handled; left in place they would be sent with
    // the next one.
    ListaNumerosLoteReservados.clear();
    EditNumeroOrden->setFocus();
}

void TfPRODORDA::SalirDe(QWidget* Control)
{
    // An article left by hand is no longer the imported one. The flag has to drop before the
    // validation, because ValidacionArticuloOK reads it to decide whether the customer comes from
    // the article.
    if (Control == EditCodigoArticulo)
        EsImportacionPedido = false;
    if (!ValidacionDatosOK(Control))
        Control->setFocus();
}

bool TfPRODORDA::ValidacionDatosOK(QObject* Sender)
{
    // With the focus on the exit button the checks pass, so a wrong field does not pull the focus
    // back and keep the user in the window.
    if (focusWidget() == pbSalir)
        return true;
    // The chain stops at the first failure, so the user deals with one problem at a time. Each
    // check looks at Sender and returns true at once when it does not concern it. The article
    // comes before lot and customer because it may fill in both.
    bool ok = ValidacionNumeroOrdenOK(Sender) && ValidacionCantidadOK(Sender) && ValidacionArticuloOK(Sender) &&
              ValidacionVersionOK(Sender) && ValidacionRutaOK(Sender) && ValidacionNumeroLoteOK(Sender) &&
              ValidacionClienteOK(Sender) && ValidacionDisponibilidadOK(Sender);
    // The dates take no Sender and are checked whenever the chain above passes. This call also
    // sets m_fechaEntrega, which the launch uses.
    ok = ok && ValidacionFechasOK();
    // Just these two fields bring in the route's remarks. An import is left out because
    // ImportarLineaPedido composes its own.
    if (Sender == EditCodigoArticulo || Sender == EditCodRuta)
        ObservacionesRuta();
    // A null Sender means the launch itself. The questions about existing orders and discontinued
    // routes wait until here, so they do not come up while fields are being filled in. An answer
    // other than "SI" stops the launch.
    if (ok && !Sender) {
        ok = LineasPedidoOK();
        TMDProduccion* produccion = MDProduccion();
        if (ok && produccion &&
            produccion->ExistenDiscontinuidadesEnRuta(EditCodigoArticulo->text(), EditCodRuta->currentText())) {
            QString respuesta;
            MensajeConfirmacion(QStringLiteral("¡La ruta indicada (o la de alguno de sus componentes) está en situación "
                                               "\"Discontinuada\"!\r\n¿Desea generar la orden de todas formas?"),
                                QStringLiteral("NO"), respuesta);
            ok = respuesta == QLatin1String("SI");
        }
    }
    return ok;
}

void TfPRODORDA::ObservacionesRuta()
{
    const QString observaciones =
        TextoValor(Fila(QStringLiteral("SELECT Observaciones FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                        {EditCodigoArticulo->text(), EditCodRuta->currentText()})
                       .value(0));
    // Three cases: empty remarks take the route's without asking; if the route has none, the
    // present text stays; if both have text the user decides, and only "SI" replaces it.
    if (EditObservaciones->toPlainText().isEmpty()) {
        EditObservaciones->setPlainText(observaciones);
        return;
    }
    if (observaciones.isEmpty())
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Desea sustituir las observaciones actuales?"), QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("SI"))
        EditObservaciones->setPlainText(observaciones);
}

void TfPRODORDA::pbImportar_PedidoClick()
{
    const QVariantList clave = Buscar(QStringLiteral("LPEDIDO"), 0, QStringLiteral("Estado = 'Pendiente'")).toList();
    // The key is register and line; a shorter or empty answer means that nothing was chosen.
    if (clave.size() < 2)
        return;
    ImportarLineaPedido(clave[0].toInt(), clave[1].toInt());
}

// Copies one sales order line into the fields, converting or adding its quantity where needed,
// composes the remarks and then validates once. Filling the fields with setText does not emit
// editingFinished, so their own exit checks do not run in between.
void TfPRODORDA::ImportarLineaPedido(int NumeroRegistro, int Linea)
{
    const QVariantList l = Fila(QStringLiteral("SELECT CodigoArticulo, CodigoCliente, Cantidad, FechaEntrega, Estado, "
                                               "Version, Descripcion, Observaciones FROM LPEDIDO WHERE NumeroRegistro = ? "
                                               "AND Linea = ?"),
                                {NumeroRegistro, Linea});
    if (l.isEmpty())
        return;
    if (TextoValorRecortado(l[4]) == QLatin1String("Terminado")) {
        MensajeAviso(QStringLiteral("¡La línea del pedido ya está servida (Terminada)!"));
        return;
    }
    // Must be set before the validation at the end: ValidacionArticuloOK then keeps the customer
    // of the line and does not put the article's default in its place.
    EsImportacionPedido = true;
    const QString articulo = TextoValor(l[0]);
    double cantidad = NumeroValor(l[2]);
    // The line keeps its quantity in the alternative sales unit when the article has one.
    TMDAlmacen* almacen = MDAlmacen();
    // The conversion needs the warehouse module and an article with an alternative sales unit, and
    // can be turned off by the parameter with "NO". Any other value of it leaves the conversion
    // on.
    const bool alternativa = almacen && almacen->TieneUnidadAlternativa(articulo, QStringLiteral("Venta")) &&
                             !(ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("UdAltVentaEnPedido"))
                                                      .trimmed() == QLatin1String("NO"));
    if (alternativa)
        cantidad = almacen->ConvertirCantidad(cantidad, articulo, QStringLiteral("VentaAMedida"));
    const QString item = QStringLiteral("%1/%2").arg(NumeroRegistro).arg(Linea);
    // The answer starts as "NO" because the question is asked just when there is an order line
    // already; with an empty field the new line simply goes in.
    QString respuesta = QStringLiteral("NO");
    if (!EditNumeroPedido->text().isEmpty())
        MensajeConfirmacion(QStringLiteral("¿Desea agregar el pedido y la cantidad a los datos a lanzar?"),
                            QStringLiteral("NO"), respuesta);
    const bool sumar = respuesta == QLatin1String("SI");
    // With "1200/1" and quantity 10 in the window, importing 1200/3 for 5 units gives
    // "1200/1,1200/3" and 15 when the user agrees to add, or "1200/3" and 5 when not. A converted
    // quantity that is not finite leaves the field as it was.
    EditNumeroPedido->setText(sumar ? EditNumeroPedido->text() + QLatin1Char(',') + item : item);
    if (std::isfinite(cantidad))
        EditCantidad->setText(TextoCantidad(sumar ? TextoANumero(EditCantidad->text()) + cantidad : cantidad));
    EditCodigoArticulo->setText(articulo);
    EditCodigoCliente->setText(TextoValor(l[1]));
    EditFechaEntrega->setText(FechaTexto(l[3]));
    EditVersion->setEditText(TextoValor(l[5]));
    EditDescripcion->setText(TextoValor(l[6]));
    // The customer's own reference of the line, then its remarks or else its route's.
    const QVariantList su = Fila(QStringLiteral("SELECT P.SuPedido, LP.SuLineaPedido FROM LPEDIDO LP JOIN PEDIDO P ON "
                                                "LP.NumeroRegistro = P.NumeroRegistro WHERE LP.NumeroRegistro = ? AND "
                                                "LP.Linea = ?"),
                                 {NumeroRegistro, Linea});
    const QString observaciones = su.isEmpty() ? QString()
                                 : QStringLiteral("Su Pedido N. ") + TextoValor(su[0]) + QLatin1Char('/') + TextoValor(su[1]);
    QString resto = TextoValor(l[7]);
    // The route's remarks stand in just when the line has none. The route is looked up by article
    // and version, and COALESCE lets an empty version match a null one.
    if (resto.isEmpty()) {
        const QString ruta =
            Texto1(QStringLiteral("SELECT TOP 1 CodigoRuta FROM RUTA WHERE CodigoArticulo = ? AND COALESCE(Version, '') = ?"),
                   {articulo, TextoValor(l[5])});
        resto = TextoValor(Fila(QStringLiteral("SELECT TOP 1 Observaciones FROM RUTA WHERE CodigoArticulo = ? AND "
                                               "CodigoRuta = ?"),
                                {articulo, ruta})
                               .value(0));
    }
    EditObservaciones->setPlainText(QuitarCRLFFinal(observaciones + QStringLiteral("\r\n") + resto));
    // With the import button as Sender the chain checks order number, article, lot, customer and
    // dates. Quantity and availability wait for the launch, and the version brought by the line is
    // kept.
    if (!ValidacionDatosOK(pbImportar_Pedido))
        EditCodigoArticulo->setFocus();
}

// Checks that the order lines listed exist and replaces the quantity by the sum of what is still
// to be sent on them. False means that a line was not found; the quantity is then untouched,
// because it is written after the loop.
bool TfPRODORDA::EditNumeroPedidoExit()
{
    if (focusWidget() == pbSalir)
        return true;
    TMDAlmacen* almacen = MDAlmacen();
    double suma = 0;
    for (int i = 0;; ++i) {
        const QString item = ExtraerElemento(i, EditNumeroPedido->text(), QStringLiteral(",")).trimmed();
        if (item.isEmpty())
            break;
        const int registro = item.section('/', 0, 0).trimmed().toInt(), linea = item.section('/', 1, 1).trimmed().toInt();
        if (Fila(QStringLiteral("SELECT Linea FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"), {registro, linea})
                .isEmpty()) {
            MensajeInformacion(QStringLiteral("¡No existe la línea de pedido ") + item + QStringLiteral("!"));
            return false;
        }
        if (almacen)
            suma += almacen->CantidadPteEnviarPedido(registro, linea);
    }
    // Lines with 10 and 5 pending put 15 in the quantity. A sum of zero, which is also the result
    // of an empty field, leaves the quantity typed by the user.
    if (suma != 0)
        EditCantidad->setText(TextoCantidad(suma));
    return true;
}

bool TfPRODORDA::ValidacionFechasOK()
{
    QDate d;
    if (!FechaValida(EditFecha->text(), QStringLiteral("Fecha Orden"), d))
        return false;
    // The delivery date may be blank. Resetting the member first means that blank reaches the
    // launch as an invalid date and not as the one from an earlier check. The other two dates are
    // required, and their parsed values are dropped here because pbConformeClick parses them
    // again.
    m_fechaEntrega = QDate();
    if (!EditFechaEntrega->text().trimmed().isEmpty() &&
        !FechaValida(EditFechaEntrega->text(), QStringLiteral("Fecha Entrega"), m_fechaEntrega))
        return false;
    return FechaValida(EditFechaInicioPrevista->text(), QStringLiteral("Fecha Inicio Prevista"), d);
}

bool TfPRODORDA::LineasPedidoOK()
{
    for (int i = 0;; ++i) {
        const QString item = ExtraerElemento(i, EditNumeroPedido->text(), QStringLiteral(",")).trimmed();
        if (item.isEmpty())
            return true;
        const int orden = Fila(QStringLiteral("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
                               {item.section('/', 0, 0).trimmed().toInt(), item.section('/', 1, 1).trimmed().toInt()})
                              .value(0)
                              .toInt();
        // Zero, which is also what a null or a missing row gives, means that no order is linked to
        // the line yet. Otherwise the user is asked line by line, and the first answer other than
        // "SI" cancels the launch.
        if (orden == 0)
            continue;
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("Ya existe una OF (%1) para el Registro de Pedido %2. ¿Desea continuar en "
                                           "cualquier caso?")
                                .arg(orden)
                                .arg(item),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return false;
    }
}

bool TfPRODORDA::ValidacionNumeroOrdenOK(QObject* Sender)
{
    // Runs for the number field, an import and the launch; leaving another field does not query
    // the order again.
    if (Sender && Sender != EditNumeroOrden && Sender != pbImportar_Pedido)
        return true;
    bool entero = false;
    const int numero = EditNumeroOrden->text().trimmed().toInt(&entero);
    if (!entero || numero <= 0) {
        MensajeAviso(QStringLiteral("¡ El Número de la Orden es incorrecto !"));
        return false;
    }
    const QVariantList orden =
        Fila(QStringLiteral("SELECT Situacion, Descripcion, TipoOrden, CodigoArticulo, CodigoCliente, Cantidad, NumeroLote, "
                            "NumeroPedido, Fecha, FechaEntrega, Version, CodigoRuta, Observaciones, "
                            "NumerosLoteReservados, FechaInicioPrevista FROM ORDEN WHERE Numero = ?"),
             {numero});
    if (orden.isEmpty())
        return true;
    // An order that exists and is not reserved blocks its number. The result is false even when a
    // new number has just been assigned, so the launch stops with the new number in view and has
    // to be confirmed again.
    if (TextoValorRecortado(orden[0]) != QLatin1String("Reservada")) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¡La orden %1 ya está lanzada! ¿Desea asignar un nuevo número?").arg(numero),
                            QStringLiteral("NO"), respuesta);
        if (respuesta == QLatin1String("SI"))
            if (TMDProduccion* produccion = MDProduccion())
                EditNumeroOrden->setText(QString::number(produccion->SiguienteNumeroOF()));
        return false;
    }
    MensajeAviso(QStringLiteral("¡ Esta orden estaba reservada !"));
    // The stored data is loaded when the number is entered, but not at the launch, where it would
    // overwrite the changes made since.
    if (Sender)
        RellenarDesdeReservada(orden);
    return true;
}

// The positions follow the column list of the SELECT in ValidacionNumeroOrdenOK, from 0 for
// Situacion to 14 for FechaInicioPrevista. A column added or moved there has to be matched here,
// and a shorter row would be read past its end.
void TfPRODORDA::RellenarDesdeReservada(const QVariantList& o)
{
    EditDescripcion->setText(TextoValor(o[1]));
    EditTipoOrden->setEditText(TextoValor(o[2]));
    EditCodigoArticulo->setText(TextoValor(o[3]));
    EditCodigoCliente->setText(TextoValor(o[4]));
    EditCantidad->setText(TextoCantidad(NumeroValor(o[5])));
    EditNumeroLote->setText(TextoValor(o[6]));
    EditNumeroPedido->setText(TextoValor(o[7]));
    EditFecha->setText(FechaTexto(o[8]));
    EditFechaEntrega->setText(FechaTexto(o[9]));
    EditVersion->setEditText(TextoValor(o[10]));
    EditCodRuta->setEditText(TextoValor(o[11]));
    EditObservaciones->setPlainText(TextoValor(o[12]));
    // The lots are stored one per line, as pbConformeClick joins them for the request.
    ListaNumerosLoteReservados = TextoValor(o[13]).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    EditFechaInicioPrevista->setText(FechaTexto(o[14]));
}

bool TfPRODORDA::ValidacionCantidadOK(QObject* Sender)
{
    // The quantity is checked just at the launch. While fields are being left it passes, whatever
    // it holds.
    return Sender || EsNumeroValido(EditCantidad->text(), QStringLiteral("dato Cantidad"));
}

bool TfPRODORDA::ValidacionArticuloOK(QObject* Sender)
{
    if (Sender && Sender != EditCodigoArticulo && Sender != pbImportar_Pedido)
        return true;
    const QString codigo = EditCodigoArticulo->text();
    const QVariantList a = Fila(QStringLiteral("SELECT Descripcion, Version, CodigoCliente, ControlNumerosSerie FROM "
                                               "ARTICULO WHERE Codigo = ?"),
                                {codigo});
    if (a.isEmpty()) {
        MensajeInformacion(QStringLiteral("¡ No Existe el Artículo !"));
        return false;
    }
    // At the launch it is enough that the article exists. The steps below refill version, route,
    // customer and lot, and would undo what the user has adjusted.
    if (!Sender)
        return true;
    AvisoLanzamiento(QStringLiteral("ARTICULO"), codigo);
    // An imported line brings its own version. Otherwise the article's current one is used, and it
    // must be set before the route, whose search reads this field.
    if (Sender != pbImportar_Pedido)
        EditVersion->setEditText(TextoValor(a[1]));
    // Takes the first route by code for that article and version that is not discontinued. With no
    // such route the field is left empty.
    EditCodRuta->setEditText(Texto1(QStringLiteral("SELECT TOP 1 CodigoRuta FROM RUTA WHERE CodigoArticulo = ? AND "
                                                   "COALESCE(Version, '') = ? AND Situacion <> 'Discontinuada' "
                                                   "ORDER BY CodigoRuta"),
                                    {codigo, EditVersion->currentText()}));
    DescripcionArticulo->setText(TextoValor(a[0]));
    // Outside an import the customer comes from the article. If that customer fails its check the
    // field is cleared, so a bad default does not block the entry of the article.
    if (!EsImportacionPedido) {
        EditCodigoCliente->setText(TextoValor(a[2]));
        if (!ValidacionClienteOK(Sender))
            EditCodigoCliente->clear();
    }
    const bool numero = EsNumeroValido(EditCantidad->text());
    const double cantidad = TextoANumero(EditCantidad->text());
    TMDProduccion* produccion = MDProduccion();
    // A range of serial numbers needs a whole quantity: 5 asks for one, 2.5 does not. An empty
    // range leaves the lot field unchanged.
    if (EsSI(TextoValorRecortado(a[3])) && numero && cantidad == std::trunc(cantidad) && produccion) {
        const QString rango = produccion->SiguienteRangoNumerosSeriePorOF(codigo, cantidad);
        if (!rango.isEmpty())
            EditNumeroLote->setText(rango);
    }
    return true;
}

bool TfPRODORDA::ValidacionVersionOK(QObject* Sender)
{
    // Acts just when called for the version field, on an open order and without a generic route;
    // in the other cases there is nothing to align.
    if (Sender != EditVersion || EditSituacion->currentText() != QLatin1String("Abierta") ||
        EditCodRuta->currentText().contains(QLatin1String("Generica:")))
        return true;
    const QString ruta = Texto1(QStringLiteral("SELECT MAX(CodigoRuta) FROM RUTA WHERE CodigoArticulo = ? AND Version = ?"),
                                {EditCodigoArticulo->text(), EditVersion->currentText()});
    // A version without a route gives a warning and still passes, and the route field keeps its
    // text.
    if (ruta.isEmpty())
        MensajeAviso(QStringLiteral("¡No existe el Código de Ruta para esta Versión!"));
    else
        EditCodRuta->setEditText(ruta);
    return true;
}

bool TfPRODORDA::ValidacionRutaOK(QObject* Sender)
{
    if (Sender != EditCodRuta || EditSituacion->currentText() != QLatin1String("Abierta") ||
        EditCodRuta->currentText().contains(QLatin1String("Generica:")))
        return true;
    // An aggregate without GROUP BY returns a row even when nothing matches, so COUNT is what
    // tells a missing route from one with a null version. A failed read gives an empty list, whose
    // value(1) counts as 0, and r[0] is then not touched.
    const QVariantList r = Fila(QStringLiteral("SELECT MAX(Version), COUNT(*) FROM RUTA WHERE CodigoArticulo = ? AND "
                                               "CodigoRuta = ?"),
                                {EditCodigoArticulo->text(), EditCodRuta->currentText()});
    if (r.value(1).toInt() == 0)
        MensajeAviso(QStringLiteral("¡No existe el Código de Ruta!"));
    else
        EditVersion->setEditText(TextoValor(r[0]));
    return true;
}

bool TfPRODORDA::ValidacionNumeroLoteOK(QObject* Sender)
{
    if (Sender && Sender != EditNumeroLote && Sender != pbImportar_Pedido)
        return true;
    // An article with serial numbers gets "Auto" in place of a blank lot. This also runs at the
    // launch, before the request is filled, so the request carries it.
    if (EditNumeroLote->text().isEmpty() &&
        EsSI(Texto1(QStringLiteral("SELECT ControlNumerosSerie FROM ARTICULO WHERE Codigo = ?"), {EditCodigoArticulo->text()})))
        EditNumeroLote->setText(QStringLiteral("Auto"));
    return true;
}

bool TfPRODORDA::ValidacionClienteOK(QObject* Sender)
{
    // Cleared before the checks, so the name of an earlier customer does not stay beside a blank
    // or wrong code.
    NombreCliente->clear();
    const QString codigo = EditCodigoCliente->text().trimmed();
    // Blank and "0" both mean no customer and are valid; the request carries 0 for either.
    if (codigo.isEmpty() || codigo == QLatin1String("0"))
        return true;
    bool entero = false;
    const int cliente = codigo.toInt(&entero);
    // A code that is not an integer skips the query and is reported in the same way as a customer
    // who does not exist.
    const QVariantList c = entero ? Fila(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {cliente})
                                  : QVariantList();
    if (c.isEmpty()) {
        MensajeInformacion(QStringLiteral("¡ No Existe el Cliente !"));
        return false;
    }
    // The launch notice and the name belong to entering the customer, so the final check at the
    // launch does not show the notice again.
    if (Sender) {
        AvisoLanzamiento(QStringLiteral("CLIENTE"), cliente);
        NombreCliente->setText(TextoValor(c[0]));
    }
    return true;
}

bool TfPRODORDA::ValidacionDisponibilidadOK(QObject* Sender)
{
    // Both the stock check and the reserved lot check below run at the launch alone, and just when
    // the user has ticked the box. Without the warehouse module nothing can be checked and the
    // launch goes on.
    if (Sender || !ComprobacionDisponibilidadComponentes->isChecked())
        return true;
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return true;
    QString materiales;
    if (!almacen->HayMaterialesDisponibles(EditCodigoArticulo->text(), EditCodRuta->currentText(),
                                           CodigoAlmacen(), TextoANumero(EditCantidad->text()), materiales)) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¡No hay suficientes componentes disponibles para fabricar la orden!. ¿Desea "
                                           "lanzar la orden igualmente?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return false;
    }
    bool reservado = false;
    for (const QString& l : ListaNumerosLoteReservados) {
        // "C1;L7" gives article C1 and lot L7. The lot takes the rest of the entry after the first
        // semicolon.
        const QString articulo = l.section(';', 0, 0), lote = l.section(';', 1);
        if (articulo.isEmpty() || !almacen->EsLoteReservado(articulo, lote))
            continue;
        reservado = true;
        MensajeAviso(QStringLiteral("¡El Artículo/Lote: ") + articulo + "/" + lote + QStringLiteral(" ya está reservado!"));
    }
    // The lots already reserved are reported one by one in the loop, and a single question then
    // covers them together.
    if (!reservado)
        return true;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¡Algunos de los lotes indicados ya han sido reservados para fabricar otras "
                                       "ordenes!. ¿Desea lanzar la orden igualmente?"),
                        QStringLiteral("NO"), respuesta);
    return respuesta == QLatin1String("SI");
}

// Validates, copies the fields into the request, launches, and offers the listings or shows the
// reason for the failure.
void TfPRODORDA::pbConformeClick()
{
    TMDProduccion* produccion = MDProduccion();
    // m_listando stops a second launch from starting inside the first, for instance while one of
    // its dialogs is open. The validation has to come before the request is filled, because it
    // sets m_fechaEntrega and may complete the lot.
    if (m_listando || !produccion || !ValidacionDatosOK(nullptr))
        return;
    m_listando = true;
    TPeticionLanzamiento p;
    p.NumeroOrden = EditNumeroOrden->text().trimmed().toInt();
    p.TipoLanzamiento = EditTipoLanzamiento->currentText();
    p.TipoOrden = EditTipoOrden->currentText();
    p.Descripcion = EditDescripcion->text();
    p.CodigoArticulo = EditCodigoArticulo->text();
    p.CodigoCliente = EditCodigoCliente->text().trimmed().toInt();
    p.Cantidad = TextoANumero(EditCantidad->text());
    p.NumeroPedido = EditNumeroPedido->text();
    p.FechaOrden = LeerFecha(EditFecha->text());
    // The parsed date from ValidacionFechasOK, invalid when the field is blank.
    p.FechaEntrega = m_fechaEntrega;
    p.FechaInicioPrevista = LeerFecha(EditFechaInicioPrevista->text());
    p.CodigoRuta = EditCodRuta->currentText();
    p.NumeroLote = EditNumeroLote->text();
    p.NumerosLoteReservados = ListaNumerosLoteReservados.join(QStringLiteral("\r\n"));
    p.IncluirEstructurasVariables = IncluirEstructurasVar->isChecked();
    p.OptimizarComponentes = OptimizarComponentes->isChecked();
    p.Situacion = EditSituacion->currentText();
    p.CodigoAlmacen = CodigoAlmacen();
    p.Observaciones = EditObservaciones->toPlainText();
    // ValidacionNumeroOrdenOK lets through a number held by a reserved order, and the launch is
    // told that it may take that order's place.
    p.SustituirReservada = true;
    p.CopiarDocumentosRuta = CopiarDocEletronica->isChecked();
    p.SinMensajeProgreso = LanzamientoSilencioso;
    // Reset before the launch, so after a failure it reads 0 and not the number of an earlier
    // order.
    NuevoNumeroOrdenLanzado = 0;
    const TResultadoLanzamiento r = TLanzamientoOrden(*produccion).Lanzar(p);
    if (r.Lanzada) {
        NuevoNumeroOrdenLanzado = r.NuevoNumeroOrden;
        if (!LanzamientoSilencioso)
            OfrecerListados(r.NuevoNumeroOrden);
    } else {
        MensajeInformacion(QStringLiteral("¡ No se ha podido lanzar la orden !") +
                           (r.Motivo.isEmpty() ? QString() : QStringLiteral("\r\n") + r.Motivo));
    }
    // Runs after a failed launch too, so the window then shows the defaults for a new order.
    InicializarDatos();
    m_listando = false;
}

namespace
{
// Opens a listing by its class with its presets, when the user may use it.
void AbrirListado(const QString& Clase, const QString& Programa, const QVariantMap& Presets)
{
    TRegistroClases& registro = TRegistroClases::Instance();
    // Nothing opens when the registry has no such class or the user is not authorised for the
    // programme. The permission is looked up by the programme's name, which must match the one
    // used there.
    if (!registro.TieneVentana(Clase) ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa)))
        return;
    TForm* ventana = registro.CrearVentana(Clase, nullptr);
    if (!ventana)
        return;
    // The presets are set by property name, so the keys must match properties of the listing
    // window; Qt stores an unknown name as a dynamic property without an error. They are set
    // before the window is shown.
    for (auto it = Presets.cbegin(); it != Presets.cend(); ++it)
        ventana->setProperty(it.key().toUtf8().constData(), it.value());
    ventana->show();
}
} // namespace

// The order document is offered after a successful launch, and the inspection reports as well when
// the module generates them. Answering "NO" to the first question does not skip the second.
void TfPRODORDA::OfrecerListados(int Numero)
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Desea emitir el documento de la Orden de Fabricación ahora?"), QStringLiteral("NO"),
                        respuesta);
    // From and to carry the same number, which limits the listing to this order.
    if (respuesta == QLatin1String("SI"))
        AbrirListado(QStringLiteral("TfPRODLDOF"), QStringLiteral("Listado de Documentos de Orden de Fabricación"),
                     {{QStringLiteral("DesdeNumeroOrden"), Numero}, {QStringLiteral("HastaNumeroOrden"), Numero}});
    TMDProduccion* produccion = MDProduccion();
    if (!produccion || !produccion->GeneraInformesInspeccionOF())
        return;
    respuesta.clear();
    MensajeConfirmacion(QStringLiteral("¿Desea emitir los Informes de Inspección de la orden ahora?"), QStringLiteral("NO"),
                        respuesta);
    if (respuesta != QLatin1String("SI"))
        return;
    const QString n = QString::number(Numero);
    // For order 123 the document range runs from "OF:123/0000" to "OF:123/9999", which spans the
    // four-digit suffixes of that order, while the report range is left wide open.
    AbrirListado(QStringLiteral("TfCALILINS"), QStringLiteral("Listado de Informes de Inspección"),
                 {{QStringLiteral("DesdeInformeInicial"), QStringLiteral("0")},
                  {QStringLiteral("HastaInformeInicial"), QStringLiteral("999999999")},
                  {QStringLiteral("DesdeDocumentoInicial"), QStringLiteral("OF:") + n + QStringLiteral("/0000")},
                  {QStringLiteral("HastaDocumentoInicial"), QStringLiteral("OF:") + n + QStringLiteral("/9999")},
                  {QStringLiteral("TipoImpresoInicial"), QStringLiteral("OF")}});
}

void TfPRODORDA::pbSalirClick()
{
    // Closing is refused while a launch is running, because pbConformeClick still uses the window
    // afterwards.
    if (!m_listando)
        Close();
}

// These accessors let other code fill and read the window. They keep no copy: the control is the
// value. The setters do not run the validation chain, so what they write is checked later, at the
// latest by the launch.
QString TfPRODORDA::Descripcion() const { return EditDescripcion->text(); }
void TfPRODORDA::SetDescripcion(const QString& Texto) { EditDescripcion->setText(Texto); }
QString TfPRODORDA::NumeroPedido() const { return EditNumeroPedido->text(); }
void TfPRODORDA::SetNumeroPedido(const QString& Texto) { EditNumeroPedido->setText(Texto); }
QString TfPRODORDA::CodigoArticulo() const { return EditCodigoArticulo->text(); }
void TfPRODORDA::SetCodigoArticulo(const QString& Texto) { EditCodigoArticulo->setText(Texto); }
// A blank or non-numeric field reads as 0, the value that ValidacionClienteOK treats as no
// customer.
int TfPRODORDA::CodigoCliente() const { return EditCodigoCliente->text().trimmed().toInt(); }
void TfPRODORDA::SetCodigoCliente(int Codigo) { EditCodigoCliente->setText(QString::number(Codigo)); }
double TfPRODORDA::Cantidad() const { return TextoANumero(EditCantidad->text()); }
void TfPRODORDA::SetCantidad(double Valor) { EditCantidad->setText(TextoCantidad(Valor)); }
// Parses what the field shows at the moment, whereas m_fechaEntrega holds the date of the last
// check.
QDate TfPRODORDA::FechaEntregaTexto() const { return LeerFecha(EditFechaEntrega->text()); }
void TfPRODORDA::SetFechaEntrega(const QDate& Fecha)
{
    // An invalid date clears the field, which means no delivery date.
    EditFechaEntrega->setText(Fecha.isValid() ? Fecha.toString(kFormatoFecha) : QString());
}
QString TfPRODORDA::Version() const { return EditVersion->currentText(); }
void TfPRODORDA::SetVersion(const QString& Texto) { EditVersion->setEditText(Texto); }
QString TfPRODORDA::Observaciones() const { return EditObservaciones->toPlainText(); }
void TfPRODORDA::SetObservaciones(const QString& Texto) { EditObservaciones->setPlainText(Texto); }
