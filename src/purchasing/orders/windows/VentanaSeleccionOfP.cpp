#include "purchasing/orders/windows/VentanaSeleccionOfP.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
TXOQDatabase* BaseDatosSeleccion(TXOQDatabase* Dada)
{
    return Dada ? Dada : (SesionDatos() ? SesionDatos()->Database : nullptr);
}

QString TextoFecha(const QDateTime& Fecha)
{
    return Fecha.isValid() ? Fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QLineEdit* Caja(QWidget* Padre, const char* Nombre, bool SoloLectura)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QLatin1String(Nombre));
    e->setReadOnly(SoloLectura);
    return e;
}
} // namespace

TfSeleccionLineasOfP::TfSeleccionLineasOfP(TTipoSeleccionOfP Tipo, const QString& Nombre, const QString& Titulo,
                                           TXOQDatabase* Database, QWidget* Owner)
    : TfSeleccionLineasDocumento(Owner, Nombre, Titulo)
    , m_db(BaseDatosSeleccion(Database))
    , m_seleccion(m_db->Conexion(), Tipo)
{
    // "&Cancelar" drops a line in edit with everything else.
    CancelarDescartaEdicion = true;
    resize(760, 420);
    Buscar = [](const QString& Tabla, const QString& Filtro) {
        return Filtro.isEmpty() ? BuscarRegistro(Tabla, Tabla == QLatin1String("PROVEEDR") ? 0 : 2)
                                : BuscarRegistroConFiltro(Tabla, 2, Filtro);
    };
    CrearControles();
    Completar(QStringLiteral("VS"),
              {{Tipo == TTipoSeleccionOfP::Solicitudes ? QStringLiteral("Núm.Solicitud") : QStringLiteral("Núm.Oferta"),
                QStringLiteral("Fecha"), QStringLiteral("Nuestra Referencia"), QStringLiteral("Estado")},
               QStringLiteral("Haga doble clic para activar/desactivar los registros de pedido")},
              {{QStringLiteral("Artículo"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                QStringLiteral("Estado"), QStringLiteral("F.Entrega")},
               QStringLiteral("Haga doble clic para activar/desactivar las lineas del pedido")},
              colCantidad, colEstado, true);
}

TfSeleccionLineasOfP::~TfSeleccionLineasOfP() = default;

void TfSeleccionLineasOfP::CrearControles()
{
    auto* proveedor = new QHBoxLayout;
    EditCodigoProveedor = Caja(this, "EditCodigoProveedor", false);
    EditNombreProveedor = Caja(this, "EditNombreProveedor", true);
    proveedor->addWidget(new QLabel(QStringLiteral("Proveedor"), this));
    proveedor->addWidget(EditCodigoProveedor);
    proveedor->addWidget(EditNombreProveedor, 1);
    Disposicion()->addLayout(proveedor);
    auto* referencia = new QHBoxLayout;
    EditNuestraReferencia = Caja(this, "EditNuestraReferencia", false);
    EditDescripcionNuestraReferencia = Caja(this, "EditDescripcionNuestraReferencia", true);
    referencia->addWidget(new QLabel(QStringLiteral("Nuestra Referencia"), this));
    referencia->addWidget(EditNuestraReferencia);
    referencia->addWidget(EditDescripcionNuestraReferencia, 1);
    Disposicion()->addLayout(referencia);
    for (QLineEdit* e : {EditCodigoProveedor, EditNuestraReferencia, EditDescripcionNuestraReferencia})
        e->installEventFilter(this);
    connect(EditCodigoProveedor, &QLineEdit::editingFinished, this, [this] {
        if (!pbCancelar->underMouse())
            EditCodigoProveedorExit();
    });
    connect(EditNuestraReferencia, &QLineEdit::editingFinished, this, [this] { EditNuestraReferenciaExit(); });
}

QString TfSeleccionLineasOfP::TablaDocumentos() const
{
    return m_seleccion.Tipo() == TTipoSeleccionOfP::Solicitudes ? QStringLiteral("SOLICTD") : QStringLiteral("OFERTAP");
}

void TfSeleccionLineasOfP::Preparar(int Proveedor)
{
    m_seleccion.Vaciar();
    m_elegidas.clear();
    m_edicionPendiente = false;
    EditCodigoProveedor->setText(Proveedor != 0 ? QString::number(Proveedor) : QString());
    QString nombre;
    EditNombreProveedor->setText(Proveedor != 0 && m_seleccion.ExisteProveedor(Proveedor, &nombre) ? nombre
                                                                                                   : QString());
    MostrarDocumentos();
    EditCodigoProveedor->setFocus();
}

void TfSeleccionLineasOfP::Terminar(bool Aceptado)
{
    m_elegidas = Aceptado ? m_seleccion.Elegidas() : QList<TLineaSeleccionOfP>();
    m_edicionPendiente = false;
    m_seleccion.Vaciar();
    MostrarDocumentos();
}

QList<TLineaSeleccionOfP> TfSeleccionLineasOfP::Importacion(int Proveedor)
{
    Preparar(Proveedor);
    ModalResult = mrNone;
    Terminar(ShowModal() == mrOk);
    return m_elegidas;
}

bool TfSeleccionLineasOfP::EditCodigoProveedorExit()
{
    const QString texto = EditCodigoProveedor->text().trimmed();
    if (texto.isEmpty()) {
        EditNombreProveedor->clear();
        return true;
    }
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    QString nombre;
    if (!ok || !m_seleccion.ExisteProveedor(codigo, &nombre)) {
        MensajeAviso(QStringLiteral("¡No existe el proveedor!"));
        EditCodigoProveedor->setFocus();
        return false;
    }
    EditNombreProveedor->setText(nombre);
    return true;
}

void TfSeleccionLineasOfP::EditNuestraReferenciaExit()
{
    Cargar();
}

void TfSeleccionLineasOfP::Cargar()
{
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"),
                                     m_seleccion.Tipo() == TTipoSeleccionOfP::Solicitudes
                                         ? QStringLiteral("Selección de Solicitudes")
                                         : QStringLiteral("Selección de Ofertas"),
                                     QStringLiteral("Leyendo..."));
    m_edicionPendiente = false;
    m_seleccion.Cargar(EditCodigoProveedor->text().trimmed().toInt(), EditNuestraReferencia->text().trimmed());
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), QString(), QString());
    MostrarDocumentos();
}

void TfSeleccionLineasOfP::BuscarDatosDBEdit(QLineEdit* Edit)
{
    TSqlConnection& c = m_db->Conexion();
    if (Edit == EditCodigoProveedor) {
        const QVariant elegido = Buscar(QStringLiteral("PROVEEDR"), QString());
        if (!elegido.isNull()) {
            EditCodigoProveedor->setText(ValorATexto(elegido.toList().value(0, elegido)));
            EditCodigoProveedorExit();
        }
    } else {
        bool ok = false;
        const int proveedor = EditCodigoProveedor->text().trimmed().toInt(&ok);
        const QString filtro = ok && proveedor != 0 ? QStringLiteral("CodigoProveedor='%1'").arg(proveedor) : QString();
        const QVariant elegido = Buscar(TablaDocumentos(), filtro);
        if (!elegido.isNull()) {
            const int numero = elegido.toList().value(0, elegido).toInt();
            if (m_seleccion.Tipo() == TTipoSeleccionOfP::Solicitudes) {
                const TSqlResult r = c.Execute(
                    QStringLiteral("SELECT NuestraReferencia, DescripcionReferencia FROM SOLICTD WHERE NumeroSolicitud = ?"),
                    {numero});
                EditNuestraReferencia->setText(TextoValorRecortado(r.rows.value(0).value(0)));
                EditDescripcionNuestraReferencia->setText(TextoValorRecortado(r.rows.value(0).value(1)));
            } else {
                const TSqlResult r = c.Execute(
                    QStringLiteral("SELECT NuestraReferencia FROM OFERTAP WHERE NumeroOferta = ?"), {numero});
                const QString referencia = TextoValorRecortado(r.rows.value(0).value(0));
                const TSqlResult d = c.Execute(
                    QStringLiteral("SELECT DescripcionReferencia FROM SOLICTD WHERE NuestraReferencia = ? ORDER BY "
                                   "NumeroSolicitud"),
                    {referencia});
                EditNuestraReferencia->setText(referencia);
                EditDescripcionNuestraReferencia->setText(TextoValorRecortado(d.rows.value(0).value(0)));
            }
        }
    }
    Cargar();
}

bool TfSeleccionLineasOfP::eventFilter(QObject* Objeto, QEvent* Evento)
{
    auto* caja = qobject_cast<QLineEdit*>(Objeto);
    if (caja && (caja == EditCodigoProveedor || caja == EditNuestraReferencia ||
                 caja == EditDescripcionNuestraReferencia)) {
        if (Evento->type() == QEvent::MouseButtonDblClick ||
            (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_F2)) {
            BuscarDatosDBEdit(caja == EditDescripcionNuestraReferencia ? EditNuestraReferencia : caja);
            return true;
        }
        if (Evento->type() == QEvent::FocusOut && caja == EditDescripcionNuestraReferencia)
            EditNuestraReferenciaExit();
    }
    return TForm::eventFilter(Objeto, Evento);
}

QList<TfSeleccionLineasDocumento::TFilaSeleccion> TfSeleccionLineasOfP::FilasDocumentos() const
{
    QList<TFilaSeleccion> filas;
    for (const TDocumentoSeleccionOfP& d : m_seleccion.Documentos())
        filas.append({d.Numero, m_seleccion.DocumentoMarcado(d.Numero),
                      {QString::number(d.Numero), TextoFecha(d.Fecha), d.NuestraReferencia, d.EstadoGlobal}});
    return filas;
}

QList<TfSeleccionLineasDocumento::TFilaSeleccion> TfSeleccionLineasOfP::FilasLineas(int Documento) const
{
    QList<TFilaSeleccion> filas;
    for (int i : m_seleccion.LineasDe(Documento)) {
        const TLineaSeleccionOfP& l = m_seleccion.Lineas()[i];
        filas.append({i, l.Seleccionada,
                      {l.CodigoArticulo, l.Descripcion, FieldText::FloatToStr(l.Cantidad), l.Estado,
                       TextoFecha(l.FechaEntrega)}});
    }
    return filas;
}

void TfSeleccionLineasOfP::MarcarDocumento(int Documento)
{
    m_seleccion.MarcarDocumento(Documento);
}

void TfSeleccionLineasOfP::MarcarLinea(int Indice)
{
    m_seleccion.MarcarLinea(Indice);
}

void TfSeleccionLineasOfP::CambiarCantidad(int Indice, double Cantidad)
{
    m_seleccion.CambiarCantidad(Indice, Cantidad);
}

bool TfSeleccionLineasOfP::CambiarEstado(int Indice, const QString& Estado)
{
    return m_seleccion.CambiarEstado(Indice, Estado);
}
