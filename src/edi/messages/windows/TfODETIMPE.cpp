#include "edi/messages/windows/TfODETIMPE.h"
#include "edi/messages/windows/VentanasEDI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/windows/TfODETLDCP.h"
#include "edi/messages/windows/TfODETLDEL.h"
#include "platform/db/SqlConnection.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

const TfODETIMPE::TColumnas& TfODETIMPE::ColumnasLineas()
{
    static const TColumnas k{
        {"CodigoDireccionEnvio", "Dir.Envío"},       {"SuPedido", "Su Pedido"},
        {"CodigoAlternativo", "C.Alternativo"},      {"CodigoArticulo", "C.Artículo"},
        {"Cantidad", "C.Pedida"},                    {"FechaEntrega", "F.Entrega"},
        {"UltimoAlbaran", "U.Albarán"},              {"NumeroRegistro", "Nº Registro"},
        {"TipoEntrega", "Tipo Entrega"},             {"SituacionPrograma", "Situación Programa"},
        {"DescripcionArticulo", "Descripción Artículo"}, {"FechaUltimoAlbaran", "F.U.Albarán"},
        {"CantidadUltimoAlbaran", "C.U.Albarán"},    {"LineaRegistro", "Lin.Registro"},
        {"Observaciones", "Observaciones"},          {"NumeroMensaje", "NumeroMensaje"},
        {"Linea", "Linea"}};
    return k;
}

QString& TfODETIMPE::FicheroMensajeRecibido()
{
    static QString fichero;
    return fichero;
}

TfODETIMPE::TfODETIMPE(QWidget* parent)
    : TfODETIMPE(parent, QStringLiteral("fODETIMPE"), QStringLiteral("Importación de Mensajes EDI de Pedidos de Cliente"),
                 ColumnasLineas())
{
}

TfODETIMPE::TfODETIMPE(QWidget* parent, const QString& Nombre, const QString& Titulo, const TColumnas& Columnas)
    : TForm(parent), m_columnas(Columnas)
{
    SetName(Nombre);
    SetCaption(Titulo);
    CrearControles();
    CargarConfiguraciones(QString());
    for (QPushButton* b : {pbAplicar3_Traducir, pbImportar, pbGenerar_Pedidos, pbImprimir, pbImprimir2_Comparativo})
        b->setEnabled(false);
    QString& recibido = FicheroMensajeRecibido();
    if (recibido.isEmpty()) {
        EditNombreFicheroMensajeEDI->setText(Odette().Parametro(QStringLiteral("UbicacionDELINS")));
        EditNombreFicheroMensajeEDI->setFocus();
    } else {
        EditNombreFicheroMensajeEDI->setText(recibido);
        SeleccionarConfiguracion(Odette().GetCodigoConfiguracionEDI(recibido, QStringLiteral("Pedidos"), {}, {}, {}));
        recibido.clear();
        pbExaminar_CarpetaMensajesRecibidos->setEnabled(false);
        pbAplicar3_Traducir->setEnabled(true);
        pbAplicar3_Traducir->setFocus();
    }
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
}

TfODETIMPE::~TfODETIMPE()
{
    DoDestroy();
}

TMDOdette& TfODETIMPE::Odette()
{
    return ModuloOdetteVentana(this, m_propio);
}

void TfODETIMPE::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* filas = new QFormLayout;
    layout->addLayout(filas);
    const auto linea = [&](QLineEdit*& e, const char* nombre, const QString& etiqueta, bool soloLectura) {
        FilaTextoEDI(this, filas, e, nombre, etiqueta, soloLectura);
    };
    const auto memo = [&](QPlainTextEdit*& e, const char* nombre, const QString& etiqueta) {
        FilaMemoEDI(this, filas, e, nombre, etiqueta);
    };
    linea(EditNombreFicheroMensajeEDI, "EditNombreFicheroMensajeEDI",
          QStringLiteral("Fichero del Mensaje EDI de Pedidos de Cliente"), false);
    EditNombreFicheroMensajeEDI->setFocusPolicy(Qt::ClickFocus);
    EditConfiguracionMensaje = new QComboBox(this);
    EditConfiguracionMensaje->setObjectName(QStringLiteral("EditConfiguracionMensaje"));
    filas->addRow(QStringLiteral("Configuración del Traductor del Mensaje"), EditConfiguracionMensaje);
    memo(EditNumeroMensaje, "EditNumeroMensaje", QStringLiteral("Nº Mensaje"));
    memo(EditFechaMensaje, "EditFechaMensaje", QStringLiteral("Fecha"));
    linea(EditFormatoMensaje, "EditFormatoMensaje", QStringLiteral("Formato"), true);
    linea(EditSuProveedorMensaje, "EditSuProveedorMensaje", QStringLiteral("Su Proveedor"), true);
    linea(EditCodigoCliente, "EditCodigoCliente", QStringLiteral("Cliente"), false);
    linea(EditNombreCliente, "EditNombreCliente", QString(), true);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setStyleSheet(QStringLiteral("QTableWidget { background-color: #FFFFE0; }"));
    DBGrid1->setColumnCount(int(m_columnas.size()));
    QStringList titulos;
    for (const auto& c : std::as_const(m_columnas))
        titulos << c.second;
    DBGrid1->setHorizontalHeaderLabels(titulos);
    layout->addWidget(DBGrid1);
    auto* botones = BarraBotones = new QHBoxLayout;
    const auto boton = [&](QPushButton*& b, const char* nombre, const QString& texto, const QString& ayuda) {
        b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(ayuda);
        botones->addWidget(b);
    };
    boton(pbExaminar_CarpetaMensajesRecibidos, "pbExaminar_CarpetaMensajesRecibidos", QStringLiteral("&Abrir"),
          QStringLiteral("Abrir un fichero de mensaje de la carpeta de recibidos"));
    boton(pbAplicar3_Traducir, "pbAplicar3_Traducir", QStringLiteral("&Traducir"), {});
    boton(pbImportar, "pbImportar", QStringLiteral("&Importar"), {});
    boton(pbGenerar_Pedidos, "pbGenerar_Pedidos", QStringLiteral("&Generar Pedidos"),
          QStringLiteral("Generar Registros de Pedido de Cliente en TelvanERP"));
    boton(pbImprimir, "pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir documento de mensaje EDI"));
    boton(pbImprimir2_Comparativo, "pbImprimir2_Comparativo", QStringLiteral("Comparativo"),
          QStringLiteral("Imprimir mensaje EDI comparativo con pedidos"));
    boton(pbSalir, "pbSalir", QStringLiteral("&Salir"), {});
    layout->addLayout(botones);
    connect(pbExaminar_CarpetaMensajesRecibidos, &QPushButton::clicked, this,
            [this] { pbExaminar_CarpetaMensajesRecibidosClick(); });
    connect(pbAplicar3_Traducir, &QPushButton::clicked, this, [this] { pbAplicar3_TraducirClick(); });
    connect(pbImportar, &QPushButton::clicked, this, [this] { pbImportarClick(); });
    connect(pbGenerar_Pedidos, &QPushButton::clicked, this, [this] { pbGenerar_PedidosClick(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbImprimir2_Comparativo, &QPushButton::clicked, this, [this] { pbImprimir2_ComparativoClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });
    EnlazarClienteEDI(EditCodigoCliente, [this] { EditCodigoClienteExit(); });
}

void TfODETIMPE::CargarConfiguraciones(const QString& Norma)
{
    const TSqlResult r = Odette().Conexion().Execute(
        QStringLiteral("SELECT Codigo, Descripcion, FormatoMensaje, TipoMensaje FROM CFGEDI ORDER BY TipoMensaje, Codigo"));
    EditConfiguracionMensaje->clear();
    for (const QVariantList& f : r.rows)
        if (Norma.isEmpty() || TMDOdette::ConfiguracionPedidosAceptada(Norma, f.value(2).toString(), f.value(3).toString()))
            EditConfiguracionMensaje->addItem(f.value(1).toString().trimmed(), f.value(0).toString().trimmed());
    EditConfiguracionMensaje->setCurrentIndex(EditConfiguracionMensaje->count() > 0 ? 0 : -1);
}

QString TfODETIMPE::CodigoConfiguracion() const
{
    return EditConfiguracionMensaje->currentData().toString();
}

bool TfODETIMPE::SeleccionarConfiguracion(const QString& Codigo)
{
    const int i = Codigo.isEmpty() ? -1 : EditConfiguracionMensaje->findData(Codigo.trimmed());
    if (i >= 0)
        EditConfiguracionMensaje->setCurrentIndex(i);
    return i >= 0;
}

// Another file or another preview: what was imported no longer applies.
void TfODETIMPE::LimpiarImportacion()
{
    pbImportar->setEnabled(false);
    pbGenerar_Pedidos->setEnabled(false);
    DBGrid1->setRowCount(0);
    m_mensajeImportado.clear();
}

void TfODETIMPE::pbExaminar_CarpetaMensajesRecibidosClick()
{
    LimpiarImportacion();
    for (QPlainTextEdit* e : {EditNumeroMensaje, EditFechaMensaje})
        e->clear();
    for (QLineEdit* e : {EditFormatoMensaje, EditSuProveedorMensaje, EditCodigoCliente, EditNombreCliente})
        e->clear();
    const QString titulo = QStringLiteral("Seleccione el Archivo EDI de Pedido de Cliente");
    QString fichero = Odette().Parametro(QStringLiteral("UbicacionDELINS"));
    const QString filtro = QStringLiteral("Todos los Archivos (*.*)");
    const bool elegido = DialogoArchivo ? DialogoArchivo(titulo, fichero, filtro)
                                        : DlgAbrirArchivo(titulo, fichero, QStringLiteral("Archivos"), filtro);
    if (elegido)
        AbrirFichero(fichero);
}

void TfODETIMPE::AbrirFichero(const QString& fichero)
{
    EditNombreFicheroMensajeEDI->setText(fichero);
    m_normaMensaje = Odette().GetNormaEDIConfigClientePedidos(fichero);
    if (m_normaMensaje == QLatin1String("DESCONOCIDO")) {
        MensajeAviso(QStringLiteral("El fichero del mensaje EDI no tiene un formato conocido de pedido"));
        pbAplicar3_Traducir->setEnabled(false);
        return;
    }
    if (!SeleccionarConfiguracion(
            Odette().GetCodigoConfiguracionEDI(fichero, QStringLiteral("Pedidos"), m_normaMensaje, {}, {})))
        CargarConfiguraciones(m_normaMensaje);
    pbAplicar3_Traducir->setEnabled(true);
}

void TfODETIMPE::pbAplicar3_TraducirClick()
{
    LimpiarImportacion();
    TCabeceraMensajeEDI cabecera;
    Odette().MostrarMensaje(CodigoConfiguracion(), EditNombreFicheroMensajeEDI->text(), cabecera);
    EditNumeroMensaje->setPlainText(cabecera.NumerosMensaje);
    EditFechaMensaje->setPlainText(cabecera.FechasMensaje);
    EditFormatoMensaje->setText(cabecera.FormatoMensaje);
    EditSuProveedorMensaje->setText(cabecera.SuProveedorMensaje);
    EditCodigoCliente->setText(cabecera.CodigoCliente);
    EditNombreCliente->setText(cabecera.NombreCliente);
    pbImportar->setEnabled(ImportacionPosible(cabecera));
    pbSalir->setFocus();
}

bool TfODETIMPE::ImportacionPosible(const TCabeceraMensajeEDI& Cabecera) const
{
    return !Cabecera.NumerosMensaje.isEmpty() && !Cabecera.FechasMensaje.isEmpty() &&
           !Cabecera.FormatoMensaje.isEmpty() && !Cabecera.CodigoCliente.isEmpty() && !Cabecera.NombreCliente.isEmpty();
}

void TfODETIMPE::pbImportarClick()
{
    TCursorEspera espera;
    m_mensajeImportado =
        Odette().ImportarMensaje(CodigoConfiguracion(), EditNombreFicheroMensajeEDI->text(), EditCodigoCliente->text());
    CargarLineas();
    for (QPushButton* b : {pbGenerar_Pedidos, pbImprimir, pbImprimir2_Comparativo})
        b->setEnabled(true);
    pbSalir->setFocus();
}

// The lines of the imported messages by a bound list of their numbers, each with its article's
// description; lines already turned into order lines in red.
void TfODETIMPE::CargarLineas()
{
    QStringList numeros = m_mensajeImportado.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& n : numeros)
        n = n.trimmed();
    DBGrid1->setRowCount(0);
    if (numeros.isEmpty())
        return;
    QStringList marcas;
    QVariantList valores;
    for (const QString& n : std::as_const(numeros)) {
        marcas << QStringLiteral("?");
        valores << n;
    }
    QStringList columnas;
    for (const auto& c : std::as_const(m_columnas))
        columnas << (c.first == QLatin1String("DescripcionArticulo") ? QStringLiteral("A.Descripcion")
                                                                     : QStringLiteral("L.") + c.first);
    const TSqlResult r = Odette().Conexion().Execute(
        QStringLiteral("SELECT %1 FROM LDELINS L LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo"
                       " WHERE L.NumeroMensaje IN (%2) ORDER BY L.NumeroMensaje, L.Linea")
            .arg(columnas.join(QStringLiteral(", ")), marcas.join(QLatin1Char(','))),
        valores);
    if (!r.ok) {
        MensajeAviso(r.error);
        return;
    }
    qsizetype columnaRegistro = 0;
    while (columnaRegistro < m_columnas.size() && m_columnas[columnaRegistro].first != QLatin1String("NumeroRegistro"))
        ++columnaRegistro;
    DBGrid1->setRowCount(int(r.rows.size()));
    for (int i = 0; i < r.rows.size(); ++i) {
        const bool enlazada = NumeroValor(r.rows[i].value(columnaRegistro)) != 0;
        for (int j = 0; j < r.rows[i].size(); ++j) {
            auto* celda = new QTableWidgetItem(TextoCelda(m_columnas[j].first, r.rows[i][j]));
            if (enlazada)
                celda->setForeground(QColor(Qt::red));
            DBGrid1->setItem(i, j, celda);
        }
    }
}

QString TfODETIMPE::TextoCelda(const QString&, const QVariant& Valor) const
{
    return Valor.typeId() == QMetaType::QDateTime ? Valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))
                                                  : TextoValorRecortado(Valor);
}

void TfODETIMPE::pbGenerar_PedidosClick()
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿ Está seguro de actualizar los pedidos con este mensaje EDI ?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta != QLatin1String("SI"))
        return;
    TCursorEspera espera;
    for (const QString& n : m_mensajeImportado.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        Odette().GenerarPedidosDeCliente(n.trimmed());
    CargarLineas();
    for (QPushButton* b : {pbAplicar3_Traducir, pbImportar, pbGenerar_Pedidos})
        b->setEnabled(false);
}

void TfODETIMPE::EditCodigoClienteExit()
{
    EditNombreCliente->setText(Odette().NombreClienteDeCodigo(EditCodigoCliente->text()));
}

// The first and last message of the import (empty when nothing was imported).
void TfODETIMPE::RangoImportado(QString& Desde, QString& Hasta) const
{
    const QStringList numeros = m_mensajeImportado.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Desde = numeros.isEmpty() ? QString() : numeros.constFirst().trimmed();
    Hasta = numeros.isEmpty() ? QString() : numeros.constLast().trimmed();
}

TForm* TfODETIMPE::pbImprimirClick()
{
    RangoImportado(TfODETLDEL::MensajeDesdeListado(), TfODETLDEL::MensajeHastaListado());
    return AbrirListadoMensajes(QStringLiteral("TfODETLDEL"), TfODETLDEL::Titulo());
}

// The comparison takes the first imported message's date: the range already spans them all.
TForm* TfODETIMPE::pbImprimir2_ComparativoClick()
{
    QString desde, hasta;
    RangoImportado(desde, hasta);
    TfODETLDCP::MensajeDesdeComparativo() = desde;
    TfODETLDCP::MensajeHastaComparativo() = hasta;
    TfODETLDCP::FechaMensajeComparativo() =
        Odette().Conexion().Execute(QStringLiteral("SELECT FechaMensaje FROM DELINS WHERE NumeroMensaje = ?"), {desde})
            .rows.value(0)
            .value(0)
            .toDateTime();
    return AbrirListadoMensajes(QStringLiteral("TfODETLDCP"), QStringLiteral("Listado Comparativo de Mensajes EDI con Pedidos"));
}
