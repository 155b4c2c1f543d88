-- The main window on a database server: a restore would re-point one desk only.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'MainForm', 'RestoreOnServer', 'Este puesto trabaja con un servidor de base de datos que comparten todos los puestos: una restauración aquí cambiaría solo este puesto. Para volver a una copia de seguridad en todos los puestos, cierre el programa en todos ellos y ejecute: velmora-cli copy --from COPIA --to ''%1'' --replace');
