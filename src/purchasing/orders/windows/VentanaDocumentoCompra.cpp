#include "purchasing/orders/windows/VentanaDocumentoCompra.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/EnlacesPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TMDCompras.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QVBoxLayout>

TfDocumentoCompra::TfDocumentoCompra(const QString& Clase, const QString& NombreTabla, const QString& CampoClaveTabla,
                                     QWidget* parent)
    : TfDocumento(Clase, NombreTabla, CampoClaveTabla, TTipoClave::Entero32, parent)
{
    m_almacen = ModuloDocumento(MDAlmacen(), m_almacenPropio);
    m_compras = MDCompras();
    if (!m_compras) {
        m_comprasPropio = std::make_unique<TMDCompras>(BaseDatosPrograma());
        m_compras = m_comprasPropio.get();
    }
}

TfDocumentoCompra::~TfDocumentoCompra() = default;

void TfDocumentoCompra::AbrirDocumentoCompra(const std::function<void()>& Columnas)
{
    AbrirDocumento([&] {
        ConservarConfiguracionRejillaLineas();
        Columnas();
        RejillaLineas()->LayoutChanged();
    });
}

void TfDocumentoCompra::SeguirProveedor(TDBEdit* Edit)
{
    Edit->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar)
            SalirProveedor();
    };
}

void TfDocumentoCompra::CargarVersionesArticulo()
{
    TXOQTable* lineas = TablaLineas();
    if (m_almacen->Parametros().ControlVersion != QLatin1String("SI") || !lineas->Active())
        return;
    QStringList versiones;
    const TSqlResult r =
        Table1->Conexion()->Execute(QStringLiteral("SELECT Version, OtrasVersiones FROM ARTICULO WHERE Codigo = ?"),
                                    {lineas->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed()});
    if (r.ok && !r.rows.isEmpty()) {
        versiones << r.rows[0].value(0).toString().trimmed();
        for (const QString& v : r.rows[0].value(1).toString().split(QRegularExpression(QStringLiteral("[\r\n]+"))))
            if (!v.trimmed().isEmpty() && !versiones.contains(v.trimmed()))
                versiones << v.trimmed();
    }
    for (int i = 0; i < RejillaLineas()->Columns.Count(); ++i)
        if (RejillaLineas()->Columns[i]->FieldName == QLatin1String("Version"))
            RejillaLineas()->Columns[i]->PickList = versiones;
}

int TfDocumentoCompra::DocumentoActual() const
{
    return Table1->Active() && !Table1->IsEmpty() && Table1->State() != dsInsert
               ? Table1->FieldByName(CampoClave)->AsInteger()
               : 0;
}

int TfDocumentoCompra::LineaActual() const
{
    TXOQTable* lineas = TablaLineas();
    return lineas && lineas->Active() && !lineas->IsEmpty() ? lineas->FieldByName(QStringLiteral("Linea"))->AsInteger()
                                                            : 0;
}

// ---------------------------------------------------------------------------------------------
// Numbering

void TfDocumentoCompra::AgregarClick(QObject* Sender)
{
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    TfDocumento::AgregarClick(Sender);
}

bool TfDocumentoCompra::ClaveNumerada() const
{
    return !SeriesActivas();
}

bool TfDocumentoCompra::NumeroDeSerie(const QString& Serie, int& Numero, QString& Error)
{
    qint64 numero = 0;
    if (!NumeroNuevo(Serie, numero, Error))
        return false;
    Numero = int(numero);
    return true;
}

QString TfDocumentoCompra::ComprobarNumeroDocumento(qint64 Numero) const
{
    return TCabeceraPedidoC::ComprobarNumero(Numero);
}

// ---------------------------------------------------------------------------------------------
// Header and footer

TPageControl* TfDocumentoCompra::CrearPaginasProveedor(const QString& Recepcion)
{
    auto* paginas = new TPageControl(Cuerpo());
    paginas->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f = Ficha(paginas);
    f.Pagina(QStringLiteral("TabDireccionProveedor"), QStringLiteral("Dirección Proveedor"),
             {{"Nombre", "Nombre"}, {"RazonSocial", "Razón Social"}, {"Direccion", "Dirección"},
              {"CodigoPostal", "C.Postal"}, {"Poblacion", "Población"}, {"Provincia", "Provincia"}, {"Pais", "País"}});
    const QByteArray etiqueta = Recepcion.toUtf8();
    f.Pagina(QStringLiteral("TabDireccionRecepcion"), QStringLiteral("Dirección Recepción"),
             {{"CodigoDireccionRecepcion", etiqueta.constData(), TTipoCampoFicha::Consulta, "DIRRECEP|Codigo|Nombre"}});
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(paginas);
    return paginas;
}

TPageControl* TfDocumentoCompra::CrearPaginasPie()
{
    auto* paginas = new TPageControl(Cuerpo());
    paginas->SetName(QStringLiteral("PageControl3"));
    return paginas;
}

TConstructorFicha TfDocumentoCompra::Ficha(TPageControl* Paginas)
{
    TConstructorFicha f(Paginas, DataSource1);
    f.FuenteConsulta = [this](const QString& Tabla) { return ListaConsulta(Tabla); };
    return f;
}

void TfDocumentoCompra::ColocarPie(TPageControl* Pie, const TConstructorFicha& Ficha, bool Cambio,
                                   const QString& NombreTotal, const QString& TituloTotal)
{
    ConectarPie(Pie, Ficha, Cambio);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(CrearPieTotales(Pie, NombreTotal, TituloTotal));
}

void TfDocumentoCompra::PonerDatosProveedor(const QVariantMap& Datos)
{
    for (auto it = Datos.cbegin(); it != Datos.cend(); ++it)
        if (TField* campo = Table1->FindField(it.key()))
            campo->SetValue(it.value());
    TitulosMoneda();
}

void TfDocumentoCompra::ConectarPie(TPageControl* Pie, const TConstructorFicha& Ficha, bool Cambio)
{
    // A discount changed on a document being edited is saved as its box is left, so that the
    // totals follow it; so is a currency chosen.
    GrabarCabeceraAlSalir(Pie, {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion"});
    auto* moneda = qobject_cast<QComboBox*>(Ficha.Controles().value(QStringLiteral("CodigoMoneda")));
    if (!moneda)
        return;
    connect(moneda, QOverload<int>::of(&QComboBox::activated), this, [this, Cambio] {
        if (Cambio && Estado() != TEstadoMaestro::Consulta) {
            const TSqlResult r = Table1->Conexion()->Execute(QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"),
                                                             {Table1->FieldByName(QStringLiteral("CodigoMoneda"))->Value()});
            if (r.ok && !r.rows.isEmpty())
                Table1->FieldByName(QStringLiteral("Cambio"))->SetValue(r.rows[0].value(0).toDouble());
        }
        GrabarCabeceraEditada();
    });
}

void TfDocumentoCompra::AplicarColumnasCompra(const QList<QPair<QString, bool>>& Otras)
{
    m_almacen->RefrescarParametros();
    const QString alternativa =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CantidadUdAltCompra")).trimmed() : QString();
    bool conDescuentos = false;
    const int descuentos =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("NumeroDtosLineaCompra")).trimmed().toInt(&conDescuentos)
                    : 0;
    QList<QPair<QString, bool>> columnas = {{QStringLiteral("Dto1"), !conDescuentos || descuentos >= 1},
                                            {QStringLiteral("Dto2"), !conDescuentos || descuentos >= 2},
                                            {QStringLiteral("Dto3"), !conDescuentos || descuentos >= 3},
                                            {QStringLiteral("Cantidad2"), alternativa == QLatin1String("SI")}};
    columnas << Otras;
    AplicarColumnasLineas(m_almacen->Parametros().ControlVersion == QLatin1String("SI"), columnas);
}

// ---------------------------------------------------------------------------------------------
// Lines

bool TfDocumentoCompra::MostrarComprobacion(const TComprobacionLineaPedidoC& c)
{
    if (ModuloDatos && !c.TextoAviso.trimmed().isEmpty())
        ModuloDatos->MostrarAviso(TituloAvisoArticulo(), c.TextoAviso);
    if (ModuloDatos && !c.TextoAvisoOperacion.isEmpty())
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso por Defecto:"), c.TextoAvisoOperacion);
    for (const QString& i : c.Informaciones)
        MensajeInformacion(i);
    for (const QString& a : c.Avisos)
        MensajeAviso(a);
    for (const QString& e : c.Errores)
        MensajeAviso(e);
    return c.Valida();
}

void TfDocumentoCompra::PonerNuevaLinea(TDataSet* DataSet, const QVariantMap& Valores)
{
    LineaAnterior.clear();
    CamposModificados.clear();
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
        if (TField* campo = DataSet->FindField(it.key()))
            campo->SetValue(it.value());
}

void TfDocumentoCompra::LineaTerminada()
{
    LineaAnterior.clear();
    CamposModificados.clear();
}

bool TfDocumentoCompra::ComprobarCelda(const QString& Campo)
{
    if (Campo.isEmpty() || !EditandoLinea() || QApplication::focusWidget() == pbCancelar)
        return true;
    QVariantMap linea = ValoresRegistro(TablaLineas()->DataSet());
    QStringList modificados = CamposModificados;
    if (!MostrarComprobacion(ComprobarLineaDocumento(linea, Campo, modificados)))
        return false;
    // What the completion set stands in the line; the field handled is no longer pending.
    EscribirLinea(linea);
    CamposModificados = modificados;
    CamposModificados.removeAll(Campo);
    CamposModificados.removeDuplicates();
    CeldaComprobada(Campo);
    return true;
}

bool TfDocumentoCompra::GrabarLinea()
{
    if (!EditandoLinea() || !AntesDeGrabarLineaDocumento())
        return false;
    // The followed fields typed without leaving their cells get their completion first.
    for (const QString& campo : CamposPendientes())
        if (CamposModificados.contains(campo) && !ComprobarCelda(campo))
            return false;
    QVariantMap linea = ValoresRegistro(TablaLineas()->DataSet());
    QStringList modificados = CamposModificados;
    if (!MostrarComprobacion(ComprobarLineaDocumento(linea, QString(), modificados)))
        return false;
    TResultadoLineaPedidoC resultado;
    if (!EscribirLineaDocumento(linea, resultado)) {
        MensajeAviso(resultado.Error);
        return false;
    }
    for (const QString& a : resultado.Avisos)
        MensajeAviso(a);
    LineasCambiadas();
    ReabrirLineas(linea.value(QStringLiteral("Linea")).toInt());
    Table1->Refresh();
    return true;
}

bool TfDocumentoCompra::EliminarLineaActual()
{
    if (!ConfirmarEliminarLinea() || !ConfirmarEliminarLineaDocumento())
        return false;
    TResultadoLineaPedidoC resultado;
    const int linea = LineaActual();
    if (!BorrarLineaDocumento(linea, resultado)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea! ") + resultado.Error);
        return false;
    }
    for (const QString& a : resultado.Avisos)
        MensajeAviso(a);
    LineasCambiadas();
    TablaLineas()->Refresh();
    TablaLineas()->Locate(QStringLiteral("Linea"), linea);
    Table1->Refresh();
    MostrarTotales();
    return true;
}

void TfDocumentoCompra::Eliminar1Click(QObject*)
{
    const int numero = DocumentoActual();
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea() || numero == 0)
        return;
    QString respuesta;
    if (MensajeConfirmacion(Textos.PreguntaEliminar, QStringLiteral("NO"), respuesta) != QLatin1String("SI") ||
        !ConfirmarEliminarDocumento())
        return;
    QStringList avisos;
    QString error;
    const bool borrado = BorrarDocumento(numero, avisos, error);
    for (const QString& a : avisos)
        MensajeAviso(a);
    if (!borrado) {
        MensajeAviso(QStringLiteral("¡Se ha producido un error eliminando el registro: ") + QString::number(numero) +
                     QStringLiteral("! Motivo: ") + error);
        MensajeAviso(kTransaccionIncompleta);
        return;
    }
    pbRefrescarClick();
}

bool TfDocumentoCompra::EliminarRegistroMultiple()
{
    QStringList avisos;
    QString error;
    if (BorrarDocumento(DocumentoActual(), avisos, error))
        return true;
    MensajeAviso(error);
    return false;
}

QString TfDocumentoCompra::CampoRejillaActual() const
{
    const int columna = RejillaLineas()->SelectedIndex();
    return columna >= 0 && columna < RejillaLineas()->Columns.Count() ? RejillaLineas()->Columns[columna]->FieldName
                                                                       : QString();
}

QString TfDocumentoCompra::BuscarCeldaLinea(const QString& Campo)
{
    if (!TablaLineas()->Active())
        return {};
    const QString articulo = TablaLineas()->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed();
    const QString destino = TablaLineas()->FieldByName(QStringLiteral("Destino"))->AsString().trimmed();
    struct TBusqueda
    {
        QString Tabla, Filtro, Prefijo;
    } b;
    const auto porCodigo = [](const QString& Codigo) -> TBusqueda {
        if (EsDestinoOF(Codigo))
            return {QStringLiteral("OORDEN"), {}, QStringLiteral("OF:")};
        if (EsDestinoUC(Codigo))
            return {QStringLiteral("UDADCOM"), {}, QStringLiteral("UC:")};
        if (EsDestinoUE(Codigo))
            return {QStringLiteral("UDADEXT"), {}, QStringLiteral("UE:")};
        return {};
    };
    if (Campo == QLatin1String("CodigoArticulo")) {
        if (EsDestinoPP(destino))
            b = {QStringLiteral("LPEDIDOC"), QStringLiteral("Estado='Previsto'"), QStringLiteral("PP:")};
        else if (EsDestinoOF(articulo))
            b = {QStringLiteral("OORDEN"), QStringLiteral("TipoOperacion = 'Externa'"), QStringLiteral("OF:")};
        else
            b = porCodigo(articulo);
        if (b.Tabla.isEmpty())
            b.Tabla = QStringLiteral("ARTICULO");
    } else if (Campo == QLatin1String("Destino")) {
        b = porCodigo(destino);
    } else if (Campo == QLatin1String("DestinoContable") || Campo == QLatin1String("DestinoContable2")) {
        b.Tabla = EnlacesPedidoC()->TablaDestino(Campo.endsWith(QLatin1Char('2')) ? 2 : 1).trimmed();
    }
    if (b.Tabla.isEmpty())
        return {};
    const QVariantList clave = BuscarRegistroCabecera(b.Tabla, b.Filtro).toList();
    if (clave.isEmpty())
        return {};
    if (b.Prefijo.isEmpty())
        return clave.value(0).toString().trimmed();
    return b.Prefijo + clave.value(0).toString().trimmed() + QLatin1Char('/') + clave.value(1).toString().trimmed();
}

void TfDocumentoCompra::DBGrid1DblClick()
{
    try {
        if (TablaLineas()->Active() && TablaLineas()->State() == dsBrowse)
            TablaLineas()->Edit();
    } catch (const std::exception&) {
        return;
    }
    const TField* campo = RejillaLineas()->SelectedField();
    if (!campo || DobleClicLinea(campo->FieldName()) || !EditandoLinea())
        return;
    const QString valor = BuscarCeldaLinea(campo->FieldName());
    if (!valor.isEmpty())
        TablaLineas()->FieldByName(campo->FieldName())->SetValue(valor);
}


QString TfDocumentoCompra::TextoCantidadLinea(int FilaVista, const QString& Campo) const
{
    const QString articulo = ValorLinea(FilaVista, QStringLiteral("CodigoArticulo")).toString().trimmed();
    if (articulo.isEmpty())
        return {};
    const double cantidad = ValorLinea(FilaVista, Campo).toDouble();
    const QString clave = Campo + QLatin1Char('|') + articulo + QLatin1Char('|') + QString::number(cantidad, 'g', 17);
    auto it = TextosCantidad.constFind(clave);
    if (it == TextosCantidad.constEnd()) {
        const bool alternativa = m_almacen->TieneUnidadAlternativa(articulo, QStringLiteral("Compra"));
        QString texto;
        if (Campo == QLatin1String("Cantidad"))
            texto = m_almacen->TextoCantidad(articulo, cantidad, alternativa ? QStringLiteral("Compra") : QStringLiteral("Medida"));
        else if (alternativa)
            texto = m_almacen->TextoCantidad(articulo, cantidad, QStringLiteral("Medida"));
        it = TextosCantidad.insert(clave, texto);
    }
    return *it;
}

void TfDocumentoCompra::ActivarDescripcionAmpliada()
{
    TDBGrid* rejilla = RejillaLineas();
    for (int i = 0; i < rejilla->Columns.Count(); ++i)
        if (rejilla->Columns[i]->FieldName == QLatin1String("DescripcionAmpliada"))
            rejilla->Columns[i]->ButtonStyle = cbsEllipsis;
    rejilla->OnEditButtonClick = [this](QObject*) { DBGrid1EditButtonClick(); };
}

void TfDocumentoCompra::DBGrid1EditButtonClick()
{
    EditarDescripcionAmpliada();
}
