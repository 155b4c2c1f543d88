-- Staff administration: the staff section, the department and staff dialogs, and the
-- password messages they lead to.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'PasswordEditForm', 'PasswordNotSaved', 'No se ha podido guardar la contraseña. No se ha cambiado; inténtelo de nuevo.');
