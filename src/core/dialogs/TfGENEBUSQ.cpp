#include "core/dialogs/TfGENEBUSQ.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlTextFolding.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// A value typed in approximate mode: a date of the user's format is bound as a date, a time
// for a "Hora" column as that time on the empty date; anything else as typed.
QVariant ValorClasico(const QString& columna, const QString& valor)
{
    for (const char* f : {"d/M/yyyy", "d/M/yyyy H:mm:ss"}) {
        const QDateTime fecha = QDateTime::fromString(valor, QLatin1String(f));
        if (fecha.isValid())
            return fecha;
    }
    if (columna.contains(QLatin1String("Hora"), Qt::CaseInsensitive)) {
        const QTime hora = QTime::fromString(valor, QStringLiteral("H:mm:ss"));
        if (hora.isValid())
            return QDateTime(FechaVacia().date(), hora);
    }
    return valor;
}
} // namespace

TSentenciaClasica ConstruirBusquedaClasica(const QString& Tabla, const QString& Columnas,
                                           const QString& Item, const QString& Datos,
                                           const QString& Modo, const QString& Filtro,
                                           bool Ordenados, const QString& Limite)
{
    TSentenciaClasica s;
    const QStringList columnas = Item.split(QLatin1Char(';'));
    const QStringList valores = QString(Datos).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';'));
    QList<QPair<QString, QString>> pares;
    for (int i = 0; i < columnas.size() && i < valores.size(); ++i) {
        if (columnas[i].trimmed().isEmpty() || valores[i].isEmpty())
            break;
        pares.append({columnas[i].trimmed(), valores[i]});
    }
    QStringList condiciones;
    for (int i = 0; i < pares.size(); ++i) {
        const QString marca = QStringLiteral(":C") + QString::number(i + 1);
        const QString& columna = pares[i].first;
        const QString& valor = pares[i].second;
        if (Modo == QLatin1String("A")) {
            const bool ultimo = i == pares.size() - 1;
            condiciones << QStringLiteral("(") + columna + (ultimo ? QStringLiteral(" >= ") : QStringLiteral(" = ")) +
                               marca + QLatin1Char(')');
            s.Parametros << ValorClasico(columna, valor);
        } else {
            // Prefix (partial) or anywhere (phonetic); the typed wildcards match themselves.
            QString escapado;
            for (const QChar c : valor) {
                if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') ||
                    c == QLatin1Char('['))
                    escapado += QLatin1Char('\\');
                escapado += c;
            }
            // Compared folded, as every text search: case and accents do not count.
            condiciones << QStringLiteral("(tv_fold(CAST(") + columna +
                               QStringLiteral(" AS VARCHAR(MAX))) LIKE ") + marca +
                               QStringLiteral(" ESCAPE '\\')");
            s.Parametros << (Modo == QLatin1String("F") ? QStringLiteral("%") : QString()) +
                                FoldSearchText(escapado) + QStringLiteral("%");
        }
    }
    QStringList donde;
    if (!condiciones.isEmpty())
        donde << condiciones.join(QStringLiteral(" AND "));
    if (!Filtro.trimmed().isEmpty())
        donde << QLatin1Char('(') + Filtro + QLatin1Char(')');
    QString limite;
    if (Limite != QLatin1String("Ilimitado")) {
        bool ok = false;
        const int n = Limite.toInt(&ok);
        limite = QStringLiteral("TOP ") + QString::number(ok && n > 0 ? n : 1) + QLatin1Char(' ');
    }
    s.Sql = QStringLiteral("SELECT ") + limite + Columnas + QStringLiteral(" FROM ") + Tabla;
    if (!donde.isEmpty())
        s.Sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    if (Ordenados && !Item.isEmpty())
        s.Sql += QStringLiteral(" ORDER BY ") + QString(Item).replace(QLatin1Char(';'), QLatin1Char(','));
    return s;
}

TfGENEBUSQ::TfGENEBUSQ(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEBUSQ"));
    SetCaption(QStringLiteral("Buscar"));
    setWindowFlag(Qt::Dialog);
    DatoABuscar = new TEdit(this);
    DatoABuscar->SetName(QStringLiteral("DatoABuscar"));
    DatoABuscar->setToolTip(QStringLiteral("Introduzca aquí el dato a buscar"));
    ListaCamposBusqueda = new TComboBox(this);
    ListaCamposBusqueda->setObjectName(QStringLiteral("ListaCamposBusqueda"));
    NumeroMaximoRegistros = new TComboBox(this);
    NumeroMaximoRegistros->setObjectName(QStringLiteral("NumeroMaximoRegistros"));
    NumeroMaximoRegistros->addItems({"1", "10", "100", "1000", "Ilimitado"});
    ResultadosOrdenados = new TCheckBox(this);
    ResultadosOrdenados->SetCaption(QStringLiteral("Mostrar Resultados Ordenados"));
    ResultadosOrdenados->setChecked(true);
    MostrarCamposMemo = new TCheckBox(this);
    MostrarCamposMemo->SetCaption(QStringLiteral("Mostrar Campos Memo"));
    BusquedaAproximada = new QRadioButton(QStringLiteral("Búsqueda Aproximada"), this);
    BusquedaFonetica = new QRadioButton(QStringLiteral("Búsqueda Fonética"), this);
    BusquedaParcial = new QRadioButton(QStringLiteral("Búsqueda Parcial"), this);
    BusquedaAproximada->setChecked(true);
    connect(BusquedaFonetica, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_inicializando)
            ResultadosOrdenados->setChecked(false);
    });
    Query1 = new TXOQQuery(this);
    Query1->SetName(QStringLiteral("Query1"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Query1);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->OnDblClick = [this](QObject*) { pbConformeClick(); };
    pbConforme = new TBitBtn(this, QStringLiteral("&Conforme"));
    pbConforme->SetName(QStringLiteral("pbConforme"));
    pbConforme->setToolTip(QStringLiteral("Aceptar el dato indicado"));
    pbConforme->OnClick = [this](QObject*) { pbConformeClick(); };
    pbCancelar = new TBitBtn(this, QStringLiteral("C&ancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin escoger ningún dato"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    connect(DatoABuscar, &QLineEdit::returnPressed, this, [this] { pbBuscarClick(); });
    DatoABuscar->OnDblClick = [this](QObject*) { pbBuscarClick(); };

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(DatoABuscar, 1);
    arriba->addWidget(ListaCamposBusqueda);
    arriba->addWidget(NumeroMaximoRegistros);
    auto* opciones = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(BusquedaAproximada), static_cast<QWidget*>(BusquedaFonetica),
                       static_cast<QWidget*>(BusquedaParcial), static_cast<QWidget*>(ResultadosOrdenados),
                       static_cast<QWidget*>(MostrarCamposMemo)})
        opciones->addWidget(w);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbConforme);
    botones->addWidget(pbCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(arriba);
    principal->addLayout(opciones);
    principal->addWidget(DBGrid1, 1);
    principal->addLayout(botones);
    resize(ScaleValue(700), ScaleValue(420));
    DoCreate();
}

void TfGENEBUSQ::SetDatoABuscar(const QString& texto)
{
    DatoABuscar->SetText(texto);
}

bool TfGENEBUSQ::EsGeneral() const
{
    return EsTablaBaseDatosGeneral(NombreTabla);
}

QString TfGENEBUSQ::Modo() const
{
    return BusquedaFonetica->isChecked() ? QStringLiteral("F")
           : BusquedaParcial->isChecked() ? QStringLiteral("P")
                                          : QStringLiteral("A");
}

void TfGENEBUSQ::SetModo(const QString& modo)
{
    (modo == QLatin1String("F") ? BusquedaFonetica
     : modo == QLatin1String("P") ? BusquedaParcial
                                  : BusquedaAproximada)->setChecked(true);
}

void TfGENEBUSQ::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    ModalResult = mrNone;
    Resultado.clear();
    NombreTabla = NombreTabla.section(QLatin1Char('.'), -1).trimmed();
    Query1->Close();
    Query1->SetDatabaseName(EsGeneral() ? QStringLiteral("DatabaseGeneral") : QString());
    SetCaption(QStringLiteral("Buscar en la tabla ") + NombreTabla);
    NumeroMaximoRegistros->SetText(QStringLiteral("100"));
    LlenarListaBusqueda();
    DatoABuscar->setFocus();
    DatoABuscar->selectAll();
    if (EsGeneral() || !Filtro.isEmpty())
        pbBuscarClick();
}

void TfGENEBUSQ::LlenarListaBusqueda()
{
    m_inicializando = true;
    ListaCamposBusqueda->clear();
    QStringList items;
    if (ModuloDatos) {
        items << ModuloDatos->NombreCamposIndice(NombreTabla, QString());
        for (int n = 2;; ++n) {
            const QString campos =
                ModuloDatos->NombreCamposIndice(NombreTabla, QStringLiteral("Clave") + QString::number(n));
            if (campos.isEmpty() || n > 20)
                break;
            items << campos;
        }
        for (const QString& c : ModuloDatos->NombreCamposTabla(NombreTabla).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!items.contains(c))
                items << c;
    }
    items.removeAll(QString());
    ListaCamposBusqueda->addItems(items);
    QString entrada;
    if (ModuloDatos) {
        QString datos = ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("DatosBusqueda"));
        for (const QString& e : datos.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (e.section(QLatin1Char(':'), 0, 0).compare(NombreTabla, Qt::CaseInsensitive) == 0)
                entrada = e.section(QLatin1Char(':'), 1);
    }
    SetModo(entrada.contains(QLatin1String("(F)")) ? QStringLiteral("F")
            : entrada.contains(QLatin1String("(P)")) ? QStringLiteral("P")
                                                     : QStringLiteral("A"));
    if (!entrada.isEmpty()) {
        ResultadosOrdenados->setChecked(entrada.contains(QLatin1String("(O)")));
        MostrarCamposMemo->setChecked(entrada.contains(QLatin1String("(M)")));
    }
    QString item = entrada;
    for (const char* m : {"(F)", "(P)", "(A)", "(O)", "(M)"})
        item.remove(QLatin1String(m));
    const int i = item.isEmpty() ? 0 : ListaCamposBusqueda->findText(item);
    ListaCamposBusqueda->setCurrentIndex(qMax(0, i));
    m_inicializando = false;
}

void TfGENEBUSQ::pbBuscarClick()
{
    const QString item = ListaCamposBusqueda->currentText();
    if (item.isEmpty())
        return;
    if (DatoABuscar->Text().isEmpty())
        SetModo(QStringLiteral("A"));
    DatoABuscar->SetText(QString(DatoABuscar->Text()).replace(QLatin1Char(','), QLatin1Char(';')));
    QString columnas = CamposVisibles;
    if (columnas.isEmpty() && ModuloDatos)
        columnas = MostrarCamposMemo->isChecked()
                       ? QStringLiteral("*")
                       : ModuloDatos->NombreCamposTabla(NombreTabla, QStringLiteral("SinMemos"))
                             .replace(QLatin1Char(';'), QLatin1Char(','));
    while (columnas.endsWith(QLatin1Char(',')))
        columnas.chop(1);
    if (columnas.isEmpty())
        columnas = QStringLiteral("*");
    const TSentenciaClasica s =
        ConstruirBusquedaClasica(NombreTabla, columnas, item, DatoABuscar->Text(), Modo(), Filtro,
                                 ResultadosOrdenados->isChecked(), NumeroMaximoRegistros->Text());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Query1->SQL().SetText(s.Sql);
    for (int i = 0; i < s.Parametros.size(); ++i)
        Query1->Parameters().ParamByName(QStringLiteral("C") + QString::number(i + 1)).Value = s.Parametros[i];
    const bool ok = ModuloDatos && ModuloDatos->EjecutarQuery(Query1, QStringLiteral("Open,Silencio"));
    QApplication::restoreOverrideCursor();
    if (!ok)
        return;
    Query1->First();
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        DBGrid1->Columns[i]->Title.Caption = AbreviarTexto(DBGrid1->Columns[i]->FieldName, 1);
    DBGrid1->LayoutChanged();
    if (!Query1->IsEmpty()) {
        DBGrid1->setFocus();
    } else {
        if (sender() || isVisible())
            MensajeInformacion(QStringLiteral("No hay datos que coincidan con el criterio de búsqueda"));
        DatoABuscar->setFocus();
    }
}

void TfGENEBUSQ::pbConformeClick()
{
    Resultado.clear();
    if (Query1->Active() && !Query1->IsEmpty() && ModuloDatos) {
        const QStringList clave = ModuloDatos->NombreCamposIndice(NombreTabla, QString())
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList lineas;
        for (int i = 0; i < clave.size(); ++i) {
            const TField* f = Query1->FindField(clave[i]);
            if (!f)
                continue;
            const QString v = f->IsNull() ? QString() : f->AsString();
            lineas << (v.isEmpty() && i == clave.size() - 1 ? QStringLiteral("NULL") : v);
        }
        Resultado = lineas.join(QStringLiteral("\r\n"));
    }
    if (!Resultado.isEmpty())
        GuardarPreferenciaBusqueda();
    ModalResult = Resultado.isEmpty() ? mrCancel : mrYes;
}

void TfGENEBUSQ::GuardarPreferenciaBusqueda()
{
    if (!ModuloDatos || EsGeneral() ||
        ConfiguracionInicio().DesactivarIndicesPorUsuarioEnBusquedas == QLatin1String("SI"))
        return;
    const QString entrada = NombreTabla + QLatin1Char(':') + ListaCamposBusqueda->currentText() +
                            QLatin1Char('(') + Modo() + QLatin1Char(')') +
                            (ResultadosOrdenados->isChecked() ? QStringLiteral("(O)") : QString()) +
                            (MostrarCamposMemo->isChecked() ? QStringLiteral("(M)") : QString());
    const QString datos =
        ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("DatosBusqueda"));
    QStringList entradas = datos.split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool hallada = false;
    for (QString& e : entradas)
        if (e.section(QLatin1Char(':'), 0, 0).compare(NombreTabla, Qt::CaseInsensitive) == 0) {
            e = entrada;
            hallada = true;
        }
    if (!hallada)
        entradas << entrada;
    const QString nuevos = entradas.join(QLatin1Char(','));
    if (nuevos != datos)
        ModuloDatos->GrabarConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("DatosBusqueda"), nuevos);
}

void TfGENEBUSQ::hideEvent(QHideEvent* event)
{
    Query1->Close();
    Filtro.clear();
    TForm::hideEvent(event);
}
