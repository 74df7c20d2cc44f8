#include "tools/query/windows/TfGENECSQL.h"

#include "tools/query/windows/RejillaResultado.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"

#include <QAction>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const QString kCRLF = QStringLiteral("\r\n");

TButton* Boton(QWidget* barra, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new TButton(barra, texto);
    b->SetName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    FijarAlign(b, alLeft);
    return b;
}

// The lines of the editor's text, whatever their ends.
QStringList Lineas(const QString& texto)
{
    return QString(texto).replace(kCRLF, QStringLiteral("\n")).split(QLatin1Char('\n'));
}
} // namespace

TfGENECSQL::TfGENECSQL(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENECSQL"));
    SetCaption(QStringLiteral("Consultas SQL"));
    TSesionDatos* s = SesionDatos();
    m_consultas = std::make_unique<TMDConsultas>(ModuloDatos, s ? s->Database : nullptr,
                                                 s ? s->DatabaseGeneral : nullptr);
    m_puedeModificar = ModuloDatos && s && s->Database && m_consultas->PuedeModificarDatos(CodigoUsuarioActivo);

    auto* layout = new QVBoxLayout(this);
    auto* barra = new TPanel(this);
    barra->SetName(QStringLiteral("PanelBotones"));
    barra->setFixedHeight(32);
    layout->addWidget(barra);
    pbGuardar_Filtro = Boton(barra, "pbGuardar_Filtro", QStringLiteral("Guardar"), QStringLiteral("Guardar la sentencia SQL"));
    pbGuardar2_FiltroComo = Boton(barra, "pbGuardar2_FiltroComo", QStringLiteral("Guardar como"),
                                  QStringLiteral("Guardar la sentencia SQL como"));
    pbEliminar_Filtro = Boton(barra, "pbEliminar_Filtro", QStringLiteral("Eliminar"), QStringLiteral("Eliminar la sentencia SQL"));
    pbEditar = new TSpeedButton(barra, QStringLiteral("Modificar"));
    pbEditar->SetName(QStringLiteral("pbEditar"));
    pbEditar->setCheckable(true);
    pbEditar->setToolTip(QStringLiteral("Activar/Desactivar Modificación de Datos"));
    pbEditar->setEnabled(m_puedeModificar);
    FijarAlign(pbEditar, alLeft);
    pbEjecutar = Boton(barra, "pbEjecutar", QStringLiteral("Ejecutar"), QStringLiteral("Ejecutar la sentencia SQL (F9)"));
    pbEjecutar->setShortcut(QKeySequence(Qt::Key_F9));
    pbSalir = Boton(barra, "pbSalir", QStringLiteral("&Salir"), QString());

    cbDescripcion = new TComboBox(this);
    cbDescripcion->SetName(QStringLiteral("cbDescripcion"));
    layout->addWidget(cbDescripcion);
    mmSentencia = new TMemo(this);
    mmSentencia->SetName(QStringLiteral("mmSentencia"));
    QFont fija(QStringLiteral("Courier New"));
    fija.setStyleHint(QFont::TypeWriter);
    mmSentencia->setFont(fija);
    layout->addWidget(mmSentencia, 1);
    Rejilla = new QTableWidget(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rejilla->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* cancelarOrden = new QAction(QStringLiteral("Cancelar &Ordenado Por"), Rejilla);
    Rejilla->addAction(cancelarOrden);
    layout->addWidget(Rejilla, 2);

    connect(pbEjecutar, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
    connect(pbGuardar_Filtro, &QPushButton::clicked, this, [this] { GuardarSentencia(); });
    connect(pbGuardar2_FiltroComo, &QPushButton::clicked, this, [this] { GuardarSentenciaComo(); });
    connect(pbEliminar_Filtro, &QPushButton::clicked, this, [this] { EliminarSentencia(); });
    connect(pbEditar, &QToolButton::clicked, this, [this] { CambiarModificacion(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(cancelarOrden, &QAction::triggered, this, [this] { CancelarOrdenadoPor(); });
    connect(Rejilla->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { OrdenarPorColumna(c); });
    connect(cbDescripcion, qOverload<int>(&QComboBox::activated), this, [this](int) { CargarSentencia(); });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };

    RellenarDescripciones();
    if (cbDescripcion->count() == 0)
        mmSentencia->setPlainText(QStringLiteral("SELECT * FROM "));
    else
        CargarSentencia();
}

TfGENECSQL::~TfGENECSQL() = default;

void TfGENECSQL::RellenarDescripciones()
{
    cbDescripcion->clear();
    TSesionDatos* s = SesionDatos();
    if (!s || !s->Database)
        return;
    const TSqlResult r = s->Database->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM FILTRO WHERE NombreTabla = 'SQL' ORDER BY Descripcion"));
    for (const auto& fila : r.rows) {
        const QString descripcion = ValorATexto(fila[0]);
        if (m_consultas->PuedeUsarConsulta(descripcion, CodigoUsuarioActivo))
            cbDescripcion->addItem(descripcion);
    }
}

void TfGENECSQL::CargarSentencia()
{
    QString sentencia, instrucciones;
    ListaInstrucciones.clear();
    if (!m_consultas->LeerConsulta(cbDescripcion->currentText(), sentencia, instrucciones))
        return;
    mmSentencia->setPlainText(sentencia);
    ListaInstrucciones = Lineas(instrucciones);
}

void TfGENECSQL::CambiarModificacion()
{
    if (!m_puedeModificar) {
        pbEditar->setChecked(false);
        return;
    }
    if (pbEditar->isChecked())
        MensajeInformacion(QStringLiteral("Para hacer efectiva la activación de la Modificación de Datos debe "
                                          "volver a ejecutar la Sentencia SQL."));
}

bool TfGENECSQL::PedirValores(const QList<TMDConsultas::TVariable>& Variables, QVariantList& Valores)
{
    QHash<QString, QString> respuestas;
    for (const auto& v : Variables) {
        if (!v.base.isEmpty())
            continue;
        QString respuesta = v.defecto;
        MensajePeticion(QStringLiteral("Introduzca el valor para la variable ") + v.nombre, respuesta);
        respuestas.insert(v.nombre, respuesta);
    }
    Valores.clear();
    for (const auto& v : Variables) {
        const QString valor = respuestas.value(v.base.isEmpty() ? v.nombre : v.base);
        const QVariant tipado = TMDConsultas::ValorTipado(v.tipo, valor);
        if (v.tipo == QLatin1Char('*') || (v.tipo == QLatin1Char('&') && !tipado.isValid())) {
            MensajeAviso(QStringLiteral("¡El valor de ") + v.nombre + QStringLiteral(" es incorrecto! Repita por favor."));
            return false;
        }
        Valores << tipado;
    }
    return true;
}

void TfGENECSQL::EjecutarConsulta()
{
    const QString texto = mmSentencia->toPlainText();
    if (texto.trimmed().isEmpty())
        return;
    if (!m_consultas->PuedeUsarConsulta(cbDescripcion->currentText(), CodigoUsuarioActivo) &&
        cbDescripcion->count() > 0) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso a la consulta!"));
        return;
    }
    QVariantList valores;
    if (!PedirValores(m_consultas->Variables(texto), valores))
        return;
    const bool modificacion = m_puedeModificar && pbEditar->isChecked();
    const auto e = m_consultas->Ejecutar(texto, valores, modificacion, &TMDConsultas::ConfirmarModificacion);
    if (!e.mensaje.isEmpty()) {
        MensajeAviso(e.mensaje);
        return;
    }
    if (e.rechazada)
        return;
    if (!e.ejecutada) {
        MensajeAviso(QStringLiteral("¡No se ha podido ejecutar la sentencia SQL!") + kCRLF + e.lectura.resultado.error);
        return;
    }
    Resultado = e.lectura.resultado;
    MostrarResultado();
}

void TfGENECSQL::MostrarResultado()
{
    MostrarResultadoEnRejilla(Rejilla, Resultado);
}

void TfGENECSQL::OrdenarPorColumna(int Columna)
{
    if (Columna < 0 || Columna >= Resultado.columns.size())
        return;
    const QString orden = QStringLiteral("ORDER BY ") + Resultado.columns[Columna].name;
    QStringList lineas = Lineas(mmSentencia->toPlainText());
    bool hallada = false;
    for (QString& linea : lineas)
        if (linea.toUpper().contains(QLatin1String("ORDER BY"))) {
            linea = orden;
            hallada = true;
        }
    if (!hallada)
        lineas << orden;
    mmSentencia->setPlainText(lineas.join(QLatin1Char('\n')));
    EjecutarConsulta();
}

void TfGENECSQL::CancelarOrdenadoPor()
{
    QStringList lineas = Lineas(mmSentencia->toPlainText());
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas[i].toUpper().contains(QLatin1String("ORDER BY"))) {
            lineas.removeAt(i);
            break;
        }
    mmSentencia->setPlainText(lineas.join(QLatin1Char('\n')));
    EjecutarConsulta();
}

void TfGENECSQL::BuscarValor(int Columna, const QString& Valor)
{
    for (int f = qMax(0, Rejilla->currentRow()); f < Resultado.rows.size(); ++f)
        if (Columna >= 0 && Columna < Resultado.rows[f].size() && ValorATexto(Resultado.rows[f][Columna]) == Valor) {
            Rejilla->setCurrentCell(f, Columna);
            return;
        }
    MensajeInformacion(QStringLiteral("No se ha encontrado ninguna coincidencia"));
}

void TfGENECSQL::GuardarSentencia()
{
    const QString descripcion = cbDescripcion->currentText();
    if (descripcion.isEmpty()) {
        GuardarSentenciaComo();
        return;
    }
    const TSqlResult r = SesionDatos()->Database->Conexion().Execute(
        QStringLiteral("UPDATE FILTRO SET Filtro = ?, Instrucciones = ? WHERE NombreTabla = 'SQL' AND Descripcion = ?"),
        {mmSentencia->toPlainText(), ListaInstrucciones.join(kCRLF), descripcion});
    if (!r.ok)
        MensajeAviso(QStringLiteral("¡El registro está siendo utilizado por otro usuario!"));
}

void TfGENECSQL::GuardarSentenciaComo()
{
    QString descripcion;
    MensajePeticion(QStringLiteral("Introduzca la Descripción de la Sentencia SQL: "), descripcion);
    descripcion = descripcion.trimmed();
    if (descripcion.isEmpty())
        return;
    const TSqlResult r = SesionDatos()->Database->Conexion().Execute(
        QStringLiteral("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro, Instrucciones) VALUES ('SQL', ?, ?, ?)"),
        {descripcion, mmSentencia->toPlainText(), ListaInstrucciones.join(kCRLF)});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡Imposible grabar el registro!"));
        return;
    }
    RellenarDescripciones();
    cbDescripcion->setCurrentText(descripcion);
}

void TfGENECSQL::EliminarSentencia()
{
    const QString descripcion = cbDescripcion->currentText();
    if (descripcion.isEmpty() || !Confirmado(QStringLiteral("¿Está seguro de querer eliminar la sentencia SQL?")))
        return;
    SesionDatos()->Database->Conexion().Execute(
        QStringLiteral("DELETE FROM FILTRO WHERE NombreTabla = 'SQL' AND Descripcion = ?"), {descripcion});
    RellenarDescripciones();
    if (cbDescripcion->count() > 0)
        CargarSentencia();
}
